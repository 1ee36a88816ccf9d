/*
 * Leads from the menu to one of four dialogs through a shared close-then-show step. Each action
 * passes a function that finds its dialog, and the back key goes to the platform layer instead.
 */
#include "ui/dialogs/UIMenu.h"

#include "app/GameContrl.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/AdSdk.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UITipOnePlayer.h"
#include "ui/dialogs/UITipOptions.h"
#include "ui/dialogs/UITipTowPlayer.h"

namespace {
GameContrl* Ctrl() {
    return GameContrl::gGameCtrl;
}
}  // namespace

void UIMenu::Levels() {
    CloseAndShow([]() -> UIDialog* { return Ctrl() ? Ctrl()->uiLevel : nullptr; });
}

void UIMenu::OnePlayer() {
    CloseAndShow([]() -> UIDialog* { return Ctrl() ? Ctrl()->uiTipOnePlayer : nullptr; });
}

void UIMenu::TowPlayers() {
    CloseAndShow([]() -> UIDialog* { return Ctrl() ? Ctrl()->uiTipTowPlayer : nullptr; });
}

void UIMenu::Options() {
    CloseAndShow([]() -> UIDialog* { return Ctrl() ? Ctrl()->uiTipOptions : nullptr; });
}

void UIMenu::CloseAndShow(UIDialog* (*pick)()) {
    // The dialog is picked inside the close callback, so the controller is read then and not at
    // the click.
    Close(true, false, [this, pick] {
        if (UIDialog* next = pick()) next->Show(true, this, nullptr);
    });
}

void UIMenu::OnTick() {
    if (!GetScene().GetInput().KeyDown(eng::Key::back)) return;
    if (AdSdk* sdk = AdSdk::Instance()) sdk->SentToBack();
}
