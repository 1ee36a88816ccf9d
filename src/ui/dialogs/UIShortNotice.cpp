/*
 * Moves texts posted to the scene's notice channel into a local queue and shows them one at a
 * time. A non-empty showing_ marks the banner as busy, and a timed routine frees it again.
 */
#include "ui/dialogs/UIShortNotice.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PlayerNotices.h"
#include "engine/Scene.h"
#include "engine/widgets/Text.h"
#include "ui/dialogs/UISaveNotice.h"

void UIShortNotice::OnCreate() {
    source_ = GetScene().Notices();
}

bool UIShortNotice::NeedsTick() const {
    if (source_ && source_->HasPosted()) return true;
    // While a notice is up, queued ones need no tick; they wait until showing_ is cleared.
    return showing_.empty() && !waiting_.empty();
}

void UIShortNotice::OnTick() {
    if (source_)
        for (std::string& text : source_->TakePosted())
            waiting_.push_back(std::move(text));
    ShowNext();
}

void UIShortNotice::ShowNext() {
    if (!showing_.empty() || waiting_.empty() || !mBanner) return;
    showing_ = std::move(waiting_.front());
    waiting_.pop_front();
    std::string headline, reason;
    UISaveNotice::SplitNotice(showing_, headline, reason);
    if (uiHeadline) uiHeadline->text = headline;
    if (uiReason) uiReason->text = reason;
    mBanner->SetActive(true);
    eng::log::Info("[UIShortNotice] Told the player: ", showing_);
    StartRoutine(HideLater());
}

eng::Routine UIShortNotice::HideLater() {
    co_await eng::WaitSeconds{kShownSeconds};
    mBanner->SetActive(false);
    // Cleared only after the banner is hidden, since this is what lets ShowNext take the next
    // text.
    showing_.clear();
    // The next one, if any, follows in the next frame (the change asks for one).
}
