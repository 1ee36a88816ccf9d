// The sound switches and the play statistics: defaults, write-through and restarts.
#include <gtest/gtest.h>

#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "support/DataTestSupport.h"

namespace {

class SettingsAndStatsTest : public DataTest {
  protected:
    // A new run on the same store: the services are made again and read what is stored.
    void Restart() { restarted = std::make_unique<eng::Scene>(); }
    std::unique_ptr<eng::Scene> restarted;
};

TEST_F(SettingsAndStatsTest, SwitchesAreSavedAtOnceAndSurviveARestart) {
    DataSetting::Instance()->SetGameMusic(false);
    EXPECT_EQ(Stored("DataSettingSave"), R"({"music":false,"sound":true})");
    Restart();
    EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
    EXPECT_TRUE(DataSetting::Instance()->GetGameSound());
    DataSetting::Instance()->SetGameSound(false);
    EXPECT_EQ(Stored("DataSettingSave"), R"({"music":false,"sound":false})");
}

TEST_F(SettingsAndStatsTest, EveryRoundStartIsStoredAtOnce) {
    DataStats* stats = DataStats::Instance();
    const DataLevel level;
    for (int round = 1; round <= 3; ++round) {
        stats->StartGame(level);
        EXPECT_EQ(stats->playTimes(), round);
        EXPECT_EQ(Stored("DataStatistics"),
                  R"({"isRated":false,"playTimes":)" + std::to_string(round) + R"(,"winTimes":0})");
    }
    Restart();
    EXPECT_EQ(DataStats::Instance()->playTimes(), 3);
}

TEST_F(SettingsAndStatsTest, RatingTwiceStaysRatedAndStoresAgain) {
    DataStats* stats = DataStats::Instance();
    stats->SetRated();
    ForgetWrites();
    stats->SetRated();
    EXPECT_TRUE(stats->isRated());
    EXPECT_EQ(WritesOf("DataStatistics"), 1);
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":true,"playTimes":0,"winTimes":0})");
}

TEST_F(SettingsAndStatsTest, StoredWinsCounterIsKeptAndNeverRaised) {
    Store("DataStatistics", R"({"isRated":false,"playTimes":10,"winTimes":4})");
    DataStats* stats = DataStats::Instance();
    stats->StartGame(DataLevel());
    EXPECT_EQ(stats->winTimes(), 4);
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":false,"playTimes":11,"winTimes":4})");
}

TEST_F(SettingsAndStatsTest, RoundCountAtItsLargestValueStaysThere) {
    Store("DataStatistics", R"({"isRated":true,"playTimes":2147483647,"winTimes":0})");
    DataStats::Instance()->StartGame(DataLevel());
    EXPECT_EQ(DataStats::Instance()->playTimes(), 2147483647);
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":true,"playTimes":2147483647,"winTimes":0})");
}

TEST_F(SettingsAndStatsTest, StoredRecordIsReadWithoutWritingIt) {
    Store("DataSettingSave", R"({"music":false})");
    ForgetWrites();
    EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
    EXPECT_TRUE(DataSetting::Instance()->GetGameSound());
    EXPECT_EQ(store->writes.size(), 0u);
}

}  // namespace
