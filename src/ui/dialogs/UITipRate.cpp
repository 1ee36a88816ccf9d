#include "ui/dialogs/UITipRate.h"

#include "engine/Node.h"
#include "ui/dialogs/RateController.h"

void UITipRate::OnShow() {
    HideEveryMark();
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
