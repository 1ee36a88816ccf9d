/*
 * Works through the preference store's list of notices with one counter, shown_, which is the
 * index of the next notice to consider. A tick first takes down a banner whose notice was
 * withdrawn, then shows the next valid one if the banner is free.
 */
#include "ui/dialogs/UISaveNotice.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/widgets/Text.h"

void UISaveNotice::SplitNotice(const std::string& notice, std::string& headline,
                               std::string& reason) {
    // Splits at the first ": " only. In "Saving failed: disk full" the colon is at 13, so the
    // reason starts at 15 and becomes "Disk full".
    const auto colon = notice.find(": ");
    if (colon == std::string::npos) {
        headline = notice;
        reason.clear();
        return;
    }
    headline = notice.substr(0, colon);
    reason = notice.substr(colon + 2);
    // The cast matters because toupper is undefined for negative char values, which non-ASCII
    // bytes can be.
    if (!reason.empty()) reason[0] = char(std::toupper(static_cast<unsigned char>(reason[0])));
}

bool UISaveNotice::NeedsTick() const {
    if (!mBanner) return false;
    const eng::PreferenceStore& store = eng::PreferenceStore::Current();
    // The counter has already moved past the notice on screen, hence the minus one.
    if (mBanner->ActiveSelf()) return shown_ > 0 && store.IsWithdrawn(shown_ - 1);
    return shown_ < store.Notices().size();
}

void UISaveNotice::OnStart() {
    if (mBanner && shown_ == 0) mBanner->SetActive(false);
    ShowNext();
}

void UISaveNotice::OnTick() {
    HideWithdrawn();
    ShowNext();
}

void UISaveNotice::HideWithdrawn() {
    if (!mBanner || !mBanner->ActiveSelf() || shown_ == 0) return;
    const eng::PreferenceStore& store = eng::PreferenceStore::Current();
    if (!store.IsWithdrawn(shown_ - 1)) return;
    mBanner->SetActive(false);
    eng::log::Info("[UISaveNotice] No longer holds: ", store.Notices()[shown_ - 1]);
}

void UISaveNotice::ShowNext() {
    if (!mBanner || mBanner->ActiveSelf()) return;
    const eng::PreferenceStore& store = eng::PreferenceStore::Current();
    const auto& notices = store.Notices();
    // One that no longer holds is not shown at all.
    while (shown_ < notices.size() && store.IsWithdrawn(shown_))
        ++shown_;
    if (shown_ >= notices.size()) return;
    // Counted as shown here, so dismissing it cannot bring it back.
    const std::string& notice = notices[shown_++];
    std::string headline, reason;
    SplitNotice(notice, headline, reason);
    if (uiHeadline) uiHeadline->text = headline;
    if (uiReason) uiReason->text = reason;
    mBanner->SetActive(true);
    eng::log::Info("[UISaveNotice] Told the player: ", notice);
}

void UISaveNotice::Dismiss() {
    if (mBanner) mBanner->SetActive(false);
}
