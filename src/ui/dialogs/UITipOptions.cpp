/*
 * Keeps two switches, the stored settings and the running game controller in step. Each switch
 * reports to its own handler, which logs the value, stores it and then passes it to the
 * controller. Settings and controller are looked up at each use, and either one is skipped when
 * absent.
 */
#include "ui/dialogs/UITipOptions.h"

#include "app/GameContrl.h"
#include "data/DataSetting.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"

void UITipOptions::OnStart() {
    DataSetting* settings = DataSetting::Instance();
    if (ToggleMusic) {
        // Listening starts before the stored value is set, so a change reported by SetIsOn goes
        // through the handler too.
        ToggleMusic->AddListener([this](bool isOn) { ClickToggleMusic(isOn); });
        if (settings) ToggleMusic->SetIsOn(settings->GetGameMusic());
        eng::log::Info("ToggleMusic is ", ToggleMusic->IsOn());
    }
    if (ToggleSound) {
        ToggleSound->AddListener([this](bool isOn) { ClickToggleSound(isOn); });
        if (settings) ToggleSound->SetIsOn(settings->GetGameSound());
        eng::log::Info("ToggleSound is ", ToggleSound->IsOn());
    }
}

void UITipOptions::Init() {
    UIDialog::Init();
    if (uiNoSoundDevice)
        uiNoSoundDevice->GetNode().SetActive(eng::Audio::OutputState() ==
                                             eng::Audio::Output::missing);
}

void UITipOptions::ClickToggleMusic(bool isOn) {
    eng::log::Info("ToggleMusic is ", isOn);
    if (DataSetting* settings = DataSetting::Instance()) settings->SetGameMusic(isOn);
    // Without a controller the choice is still stored.
    if (GameContrl::gGameCtrl) GameContrl::gGameCtrl->SetGameMusic(isOn);
}

void UITipOptions::ClickToggleSound(bool isOn) {
    eng::log::Info("ToggleSound is ", isOn);
    if (DataSetting* settings = DataSetting::Instance()) settings->SetGameSound(isOn);
    if (GameContrl::gGameCtrl) GameContrl::gGameCtrl->SetGameSound(isOn);
}
