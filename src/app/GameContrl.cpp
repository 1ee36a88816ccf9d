/*
 * Steers the game between its screens: each route passes its work to a dialog or an audio source
 * and skips it when that pointer is null, so a controller built without screens can still hold a
 * level. Creation publishes the controller and closes the dialogs; the start then applies the
 * saved sound switches and opens the menu. Starting a round replaces presentLevel before the game
 * screen is called, so code that reads it through gGameCtrl finds the new level, while a retry
 * leaves it as it was.
 */
#include "app/GameContrl.h"

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "platform/AdSdk.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipOnePlayer.h"
#include "ui/dialogs/UITipOptions.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/dialogs/UITipTowPlayer.h"
#include "ui/game/UIGame.h"

GameContrl::GameContrl(const SceneRefs& refs)
    : GameScreens(refs.screens), mAudioMusic(refs.music), mAudioSound(refs.sound) {}

void GameContrl::OnCreate() {
    // Set before the dialogs are closed, so code that runs during their closing already finds this
    // controller.
    gGameCtrl = this;
    AdSdk::Instance();
    CloseEveryDialog();
}

void GameContrl::CloseEveryDialog() {
    UIDialog* const dialogs[] = {uiMenu, uiLevel,        uiTipOnePlayer, uiTipTowPlayer,
                                 uiGame, uiTipGameScore, uiTipOptions,   uiTipRate};
    for (UIDialog* dialog : dialogs)
        if (dialog) dialog->Close(false, false, nullptr);
}

void GameContrl::OnStart() {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowBanner();
    // Without settings the two audio sources keep the state they were built with, and the menu
    // still opens.
    if (DataSetting* settings = DataSetting::Instance()) {
        SetGameMusic(settings->GetGameMusic());
        SetGameSound(settings->GetGameSound());
    }
    if (uiMenu) uiMenu->Show(true, nullptr, nullptr);
}

void GameContrl::OnDestroy() {
    // The run is over; nothing may reach a controller that no longer exists.
    if (gGameCtrl == this) gGameCtrl = nullptr;
}

void GameContrl::OnAppPause() {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->OnPause();
}

void GameContrl::OnAppResume() {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->OnResume();
}

void GameContrl::StartGame(std::shared_ptr<DataLevel> level) {
    presentLevel = std::move(level);
    if (uiGame) uiGame->Show(true, uiLevel, nullptr);
}

// Differs from StartGame only in handing uiMenu, not uiLevel, to Show.
void GameContrl::StartFightGame(std::shared_ptr<DataLevel> level) {
    presentLevel = std::move(level);
    if (uiGame) uiGame->Show(true, uiMenu, nullptr);
}

void GameContrl::TryAgain() {
    if (uiGame) uiGame->TryAgain();
}

void GameContrl::StartNextGame() {
    // Only reached from the result dialog after a round, so a present level exists; a missing
    // one is still skipped rather than read.
    if (!presentLevel) return;
    eng::log::Info("StartNextGame presentLevel.ID = ", presentLevel->ID);
    // The next ID is worked out from the level just played. Without DataLevels presentLevel stays
    // the same, and the screen is still told to start.
    if (DataLevels* levels = DataLevels::Instance())
        presentLevel = levels->GetLevel(DataLevels::NextId(presentLevel->ID));
    if (uiGame) uiGame->StartNextGame();
}

void GameContrl::ShowGameResult(DataGameResult& result) {
    if (!uiTipGameScore) return;
    uiTipGameScore->SetGameResult(result);
    uiTipGameScore->Show(true, nullptr, nullptr);
}

void GameContrl::ShowTipRate() {
    if (uiTipRate) uiTipRate->Show(true, nullptr, nullptr);
}

void GameContrl::SetGameMusic(bool isOn) {
    if (mAudioMusic) mAudioMusic->SetEnabled(isOn);
}

void GameContrl::SetGameSound(bool isOn) {
    if (mAudioSound) mAudioSound->SetEnabled(isOn);
}

void GameContrl::ShowOptions() {
    if (uiTipOptions) uiTipOptions->Show(true, nullptr, nullptr);
}
