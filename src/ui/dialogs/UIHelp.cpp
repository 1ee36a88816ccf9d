/*
 * Raises and lowers the help layer, driven by a key filter set on the scene's event system or by
 * direct calls. Opening records the focused control and whether its ring showed, then moves the
 * focus to the close control; closing puts both back. The layer's own active flag is the only open
 * state.
 */
#include "ui/dialogs/UIHelp.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"

void UIHelp::OnCreate() {
    if (eng::EventSystem* events = eng::EventSystem::Of(GetScene()))
        events->SetKeyFilter([this](eng::Key key) { return TakeKey(key); });
}

bool UIHelp::TakeKey(eng::Key key) {
    if (!IsOpen()) {
        if (key != eng::Key::f1) return false;
        // Without a layer Open does nothing, yet F1 still counts as taken.
        Open();
        return true;
    }
    if (key == eng::Key::back || key == eng::Key::f1 || key == eng::Key::enter ||
        key == eng::Key::space)
        Close();
    return true;
}

bool UIHelp::IsOpen() const {
    return uiLayer && uiLayer->ActiveSelf();
}

void UIHelp::Open() {
    // Opening twice would overwrite the remembered focus with the help's own close control.
    if (!uiLayer || IsOpen()) return;
    eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    focusBefore_ = eng::Ref<eng::Control>(events ? events->Focused() : nullptr);
    ringBefore_ = events && events->FocusVisible();
    uiLayer->SetActive(true);
    if (events && uiClose) events->SetFocus(uiClose, events->KeyboardLastUsed());
    eng::log::Info("Help opened");
}

void UIHelp::Close() {
    if (!IsOpen()) return;
    uiLayer->SetActive(false);
    // The focus goes back where it was, ringed as it was.
    if (eng::EventSystem* events = eng::EventSystem::Of(GetScene()))
        events->SetFocus(focusBefore_.Get(), ringBefore_);
    focusBefore_ = {};
    eng::log::Info("Help closed");
}

UIHelp* UIHelp::Of(const eng::Node& anyNode) {
    for (eng::Component* c : anyNode.GetScene().AllComponents())
        if (auto* help = dynamic_cast<UIHelp*>(c)) return help;
    return nullptr;
}
