// When the rating prompt is due, and what a rating records.
#include <string>

#include "data/DataStats.h"
#include "engine/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/AdSdk.h"
#include "platform/DesktopActivity.h"
#include "support/DesktopRecorder.h"
#include "support/TestScene.h"
#include "ui/dialogs/RateController.h"

namespace {

// The fixture gives each rating test a fresh in-memory preference store and cleared recordings, so
// one test's play count, rating or log cannot reach the next. Tests raise the play count by
// starting rounds through the statistics singleton, then ask the rate controller whether the
// prompt is due or hand it a star count. They read the outcome from the statistics, the recorded
// log lines and the last link offered to the desktop.
class Rating : public SceneTest {
  protected:
    Rating() {
        eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
        test::ClearRecorded();
        DesktopActivity::Configure({});
    }
    void PlayRounds(int count) {
        for (int i = 0; i < count; ++i)
            DataStats::Instance()->StartGame(DataLevel{});
    }
    RateController& Rate() { return *RateController::Instance(); }
};

TEST_F(Rating, ThePromptIsDueAtTheFirstPlayAndEveryThirdAfterThat) {
    // A count of 0 (never seen after a win) is a multiple of three like any other.
    const bool due[] = {true,  true,  false, true,  false, false, true,
                        false, false, true,  false, false, true};
    for (int playTimes = 0; playTimes < int(std::size(due)); ++playTimes) {
        SCOPED_TRACE(playTimes);
        ASSERT_EQ(DataStats::Instance()->playTimes(), playTimes);
        EXPECT_EQ(Rate().IsShowRate(), due[playTimes]);
        // Asking again changes nothing.
        EXPECT_EQ(Rate().IsShowRate(), due[playTimes]);
        // Played after the checks, so each pass sees the count equal to its index: counts 0, 1, 3,
        // 6, 9 and 12 are due.
        PlayRounds(1);
    }
}

TEST_F(Rating, TheAnswerIsLoggedWithTheWinCount) {
    PlayRounds(1);
    Rate().IsShowRate();
    PlayRounds(1);
    Rate().IsShowRate();
    const auto lines = Lines();
    // Guards the size() - 2 index below against wrapping around on a short log.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "RateController IsShowRate show = True, winTimes = 0");
    EXPECT_EQ(lines.back(), "RateController IsShowRate show = False, winTimes = 0");
}

class RatingStar : public Rating, public ::testing::WithParamInterface<int> {};

TEST_P(RatingStar, EveryStarRecordsTheRatingAndOnlyFourOrFiveOpenTheStorePage) {
    const int star = GetParam();
    ASSERT_FALSE(DataStats::Instance()->isRated());
    Rate().Rate(star);
    EXPECT_TRUE(DataStats::Instance()->isRated());
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl,
              star > 3 ? AdSdk::StoreLink() : std::string{});
    EXPECT_EQ(Lines().back(), "RateController Rate star = " + std::to_string(star));
}

// The end of Range is exclusive, so this runs stars 1 to 5.
INSTANTIATE_TEST_SUITE_P(OneToFive, RatingStar, ::testing::Range(1, 6));

TEST_F(Rating, OnceRatedThePromptIsNeverDueAgainWhateverThePlayCount) {
    Rate().Rate(2);
    // Covers the same counts 0 to 12 as the unrated schedule, including the six that would be due.
    for (int playTimes = 0; playTimes <= 12; ++playTimes) {
        SCOPED_TRACE(playTimes);
        EXPECT_FALSE(Rate().IsShowRate());
        PlayRounds(1);
    }
}

}  // namespace
