/*
 * Decides from the saved statistics when the rating prompt is due, and closes the matter once a
 * star is chosen.
 */
#include "ui/dialogs/RateController.h"

#include "data/DataStats.h"
#include "engine/Log.h"
#include "platform/AdSdk.h"

bool RateController::IsShowRate() {
    DataStats* stats = DataStats::Instance();
    if (!stats) return false;
    bool show = false;
    if (!stats->isRated()) {
        // Count 1 needs its own test because 1 % 3 is 1; count 2 fails both tests, and 6 % 3 is 0.
        const int playTimes = stats->playTimes();
        // Asked only after a win, so the count is at least 1 here: due at 1, 3, 6, 9, ...
        show = playTimes == RATE_NOTICE_1 || playTimes % RATE_NOTICE_2 == RATE_NOTICE_OFF;
    }
    eng::log::Info("RateController IsShowRate show = ", show, ", winTimes = ", stats->winTimes());
    return show;
}

void RateController::Rate(int star) {
    if (IsRatePass(star))
        if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowRate();
    eng::log::Info("RateController Rate star = ", star);
    // Runs for low ratings too: 2 stars skip the store page but still mark the player as having
    // rated.
    if (DataStats* stats = DataStats::Instance()) stats->SetRated();
}
