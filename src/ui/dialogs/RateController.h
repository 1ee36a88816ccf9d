#pragma once
// When to ask the player for a rating, and recording one. Holds no state: the play count and
// the rated flag live in the statistics. The prompt is due at play counts 1, 3, 6, 9, ... until
// the player has chosen any star; four or five stars also open the store page.
#include "core/Singleton.h"

class RateController : public Singleton<RateController> {
  public:
    static constexpr int RATE_NOTICE_1 = 1;
    static constexpr int RATE_NOTICE_2 = 3;
    static constexpr int RATE_NOTICE_OFF = 0;

    // Whether the prompt is due now; only logs, so it may be asked more than once.
    bool IsShowRate();
    // Records a rating of `star` stars (1 to 5); four or five open the store page first.
    void Rate(int star);

  private:
    static bool IsRatePass(int star) { return star > 3; }
};
