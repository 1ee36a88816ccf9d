#include "ui/dialogs/RateController.h"

#include "data/DataStats.h"
#include "engine/Log.h"
#include "platform/AdSdk.h"

bool RateController::IsShowRate() {
    DataStats* stats = DataStats::Instance();
    if (!stats) return false;
    bool show = false;
    if (!stats->isRated()) {
        const int playTimes = stats->playTimes();
        // No round has been played at a count of 0, so it is not a multiple that makes it due.
        show = playTimes == RATE_NOTICE_1 ||
               (playTimes > 0 && playTimes % RATE_NOTICE_2 == RATE_NOTICE_OFF);
    }
    eng::log::Info("RateController IsShowRate show = ", show, ", winTimes = ", stats->winTimes());
    return show;
}

void RateController::Rate(int star) {
    if (IsRatePass(star))
        if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowRate();
    eng::log::Info("RateController Rate star = ", star);
    if (DataStats* stats = DataStats::Instance()) stats->SetRated();
}
