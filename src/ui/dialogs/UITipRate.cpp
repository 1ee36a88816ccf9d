#include "ui/dialogs/UITipRate.h"

#include "engine/Node.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "ui/dialogs/RateController.h"

void UITipRate::OnShow() {
    HideEveryMark();
}

void UITipRate::OnTick() {
    UIDialog::OnTick();
    // A chosen rating keeps its marks while the dialog closes; the fills step aside.
    if (IsClosing()) {
        ShowPreview(0);
        return;
    }
    const eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    const eng::Control* pointed = nullptr;
    if (events)
        pointed = events->KeyboardLastUsed() && events->FocusVisible() ? events->Focused()
                                                                       : events->Hovered();
    int stars = 0;
    for (std::size_t i = 0; i < mStarControls.size(); ++i)
        if (pointed && mStarControls[i] == pointed) stars = int(i) + 1;
    ShowPreview(stars);
}

void UITipRate::ShowPreview(int stars) {
    previewed_ = stars;
    for (std::size_t i = 0; i < mStarFills.size(); ++i)
        if (mStarFills[i]) mStarFills[i]->SetActive(int(i) < stars);
}

void UITipRate::HideEveryMark() {
    for (eng::Node* mark : mStars)
        if (mark) mark->SetActive(false);
}

void UITipRate::StarMark(int num) {
    if (mStars.empty()) return;
    HideEveryMark();
    for (int i = 0; i < num && std::size_t(i) < mStars.size(); ++i)
        if (mStars[std::size_t(i)]) mStars[std::size_t(i)]->SetActive(true);
    Close(true, true, [num] {
        if (RateController* rate = RateController::Instance()) rate->Rate(num);
    });
}

void UITipRate::Continue() {
    // A star already chosen is being recorded at the end of this close; a later Continue or
    // back key must not replace that close and lose the rating.
    if (IsClosing()) return;
    Close(true, true, nullptr);
}

void UITipRate::OnClose() {
    Continue();
}

eng::Control* UITipRate::FirstFocus() {
    if (eng::Node* button = GetNode().FindDescendant("Continue"))
        if (auto* control = button->GetComponent<eng::Control>()) return control;
    return UIDialog::FirstFocus();
}
