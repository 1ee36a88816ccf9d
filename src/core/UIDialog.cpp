#include "core/UIDialog.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/TweenPlayer.h"

void UIDialog::Init() {
    init = true;
}

void UIDialog::OnShow() {
    cbDialogShow();
}

void UIDialog::Show(bool playAni, UIDialog* last, Callback<> callback) {
    uiLastDialog = last;
    cbDialogShow = std::move(callback);
    Init();
    SetClosing(false);
    // Shown without its animation, the dialog must still appear in full, wherever the animation
    // was left by an earlier close.
    if (!playAni && aniDialog) aniDialog->Sample(1.0f);
    GetNode().SetActive(true);
    StartRoutine(ShowRoutine(playAni));
}

void UIDialog::Close(bool playAni, bool showlast, Callback<> callback) {
    uiShowLast = showlast;
    cbDialogClose = std::move(callback);
    // A dialog that is not on screen cannot play its hide animation; it closes at once.
    if (playAni && aniDialog && IsActiveAndEnabled()) {
        SetClosing(true);
        StartRoutine(HideRoutine());
    } else {
        // Rewound, so that the next animated show plays from the start.
        if (aniDialog) aniDialog->Sample(0.0f);
        DoClose();
    }
}

void UIDialog::OnClose() {
    Close(true, true, nullptr);
}

void UIDialog::DoClose() {
    SetClosing(false);
    cbDialogClose();
    if (uiLastDialog && uiShowLast) uiLastDialog->Show(true, uiLastDialog->uiLastDialog, nullptr);
    GetNode().SetActive(false);
}

void UIDialog::OnTick() {
    if (GetScene().GetInput().KeyDown(eng::Key::back)) OnClose();
}

eng::Routine UIDialog::ShowRoutine(bool playAni) {
    if (playAni && aniDialog) {
        aniDialog->SetEnabled(true);
        aniDialog->PlayForward();
        co_await eng::WaitSeconds{aniDialog->PlaySeconds()};
    } else {
        co_await eng::WaitEndOfFrame{};
    }
    OnShow();
    FocusOnOpen();
}

eng::Control* UIDialog::FirstFocus() {
    const eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    return events ? events->FirstCandidateIn(GetNode()) : nullptr;
}

// The first control takes the focus: shown to a keyboard player, offered (not shown) to one who
// used the pointer last, so Enter or Space presses it either way.
void UIDialog::FocusOnOpen() {
    eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    if (!events || closing_ || !IsActiveAndEnabled()) return;
    eng::Control* first = FirstFocus();
    if (!first) return;
    if (events->KeyboardLastUsed())
        events->SetFocus(first, true);
    else
        events->OfferFocus(first);
}

eng::Routine UIDialog::HideRoutine() {
    aniDialog->SetEnabled(true);
    aniDialog->PlayReverse();
    co_await eng::WaitSeconds{aniDialog->PlaySeconds()};
    DoClose();
}

void UIDialog::SetClosing(bool closing) {
    closing_ = closing;
    GetNode().acceptsInput = !closing;
}
