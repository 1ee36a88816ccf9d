// The round tally: counts per side, and on built-in levels the win count and the unlock of the
// next level; custom and two-player games change no level.
#include "rules/players/DataGameResult.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/GameContrl.h"
#include "data/DataLevels.h"
#include "support/DataTestSupport.h"

namespace {

using Pieces = Define::Pieces;
using Result = Define::GameResult;

// Gives each test its own controller and an empty tally. SetGameResult is told only the winning
// side; the level it counts for is the one last started through the controller.
class DataGameResultTest : public DataTest {
  protected:
    DataGameResultTest() : controller(scene.CreateNode("GameContrl").AddComponent<GameContrl>()) {}

    // Returns the catalogue's own entry, so a test can set WinTimes on it beforehand and read the
    // tally's changes from it afterwards. A locked level can be started this way too, as the tests
    // with levels 4 and 12 do.
    std::shared_ptr<DataLevel> PlayLevel(int id) {
        auto level = DataLevels::Instance()->GetLevel(id);
        controller.StartGame(level);
        return level;
    }
    std::vector<std::string> UnlockLines() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the line, so it works as a prefix
        // test.
        for (auto& line : Lines())
            if (line.rfind("Unlock next level", 0) == 0) out.push_back(line);
        return out;
    }

    GameContrl& controller;
    DataGameResult tally;
};

// The unlock step asks for the level after the present one: an ID at the top of its range has
// no successor to compute by adding (under UBSan that would end the run), so it gets the first.
TEST_F(DataGameResultTest, TheUnlockStepNeverOverflowsAnId) {
    // Level 12 is the last, so it wraps to 1. One below the maximum still has a successor that
    // fits the type, but no such level exists, so it gets 1 as well.
    const struct {
        std::int32_t id;
        int unlocked;
    } cases[] = {
        {4, 5},
        {12, 1},
        {std::numeric_limits<std::int32_t>::max() - 1, 1},
        {std::numeric_limits<std::int32_t>::max(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto level = std::make_shared<DataLevel>(c.id, 3, 3, Define::LevelGrade::easy,
                                                 Define::GameMode::PtoAI);
        // Starts the level at its threshold, so a single win by O is enough to reach the unlock
        // step.
        level->WinTimes = level->unlockWinTimes;
        controller.StartGame(level);
        eng::log::ClearCapture();
        tally.SetGameResult(Pieces::O);
        EXPECT_EQ(UnlockLines(), std::vector<std::string>{"Unlock next level nextLevel id = " +
                                                          std::to_string(c.unlocked)});
        EXPECT_FALSE(DataLevels::Instance()->GetLevel(c.unlocked)->Lock);
    }
}

TEST_F(DataGameResultTest, StartsEmpty) {
    EXPECT_EQ(tally.playerOWins, 0);
    EXPECT_EQ(tally.playerXWins, 0);
    EXPECT_EQ(tally.winSide, Pieces::empty);
    EXPECT_EQ(tally.gameResult, Result::draw);
}

TEST_F(DataGameResultTest, EachRoundSetsWinnerResultAndCounts) {
    PlayLevel(1);
    struct Step {
        Pieces side;
        Result result;
        // Running totals after the step, not the amount it adds.
        int oWins, xWins;
    };
    // Results are seen from O's side, so a win by X is a loss. A draw replaces the winner and
    // result of the round before but leaves both totals alone.
    const Step steps[] = {
        {Pieces::X, Result::lose, 0, 1},     {Pieces::empty, Result::draw, 0, 1},
        {Pieces::O, Result::win, 1, 1},      {Pieces::X, Result::lose, 1, 2},
        {Pieces::empty, Result::draw, 1, 2},
    };
    for (const Step& step : steps) {
        tally.SetGameResult(step.side);
        EXPECT_EQ(tally.winSide, step.side);
        EXPECT_EQ(tally.gameResult, step.result);
        EXPECT_EQ(tally.playerOWins, step.oWins);
        EXPECT_EQ(tally.playerXWins, step.xWins);
    }
    EXPECT_EQ(DataLevels::Instance()->GetLevel(1)->WinTimes, 1);  // only O's win counted
}

TEST_F(DataGameResultTest, ThirdWinUnlocksTheNextLevelAndEveryLaterWinRepeatsTheUnlock) {
    auto level4 = PlayLevel(4);
    const auto level5 = DataLevels::Instance()->GetLevel(5);
    // Wins 1 and 2 stay below the threshold, win 3 reaches it and win 4 goes past it, to show that
    // the unlock step runs again.
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(win);
        // Clearing the write record and the log on each pass makes the counts below belong to one
        // win.
        ForgetWrites();
        eng::log::ClearCapture();
        tally.SetGameResult(Pieces::O);
        EXPECT_EQ(level4->WinTimes, win);
        EXPECT_EQ(level5->Lock, win < 3);
        const auto unlocks = UnlockLines();
        if (win < 3) {
            EXPECT_TRUE(unlocks.empty());
            EXPECT_EQ(WritesOf("DataLevel"), 1);  // the raised count is saved at once
        } else {
            EXPECT_EQ(unlocks, std::vector<std::string>{"Unlock next level nextLevel id = 5"});
            EXPECT_EQ(WritesOf("DataLevel"), 2);  // the count, then the unlock
        }
        // Level 4 stays locked in the saved text, since its wins open level 5 and not itself. The
        // comma after the number keeps a count of 1 from matching 10 or more.
        EXPECT_NE(Stored("DataLevel")
                      .find(R"({"ID":4,"Lock":true,"RowNum":7,"LinkNum":4,"WinTimes":)" +
                            std::to_string(win) + ","),
                  std::string::npos);
    }
    // Holds when level 6 is still locked: the repeated unlock at win 4 names level 5 again and
    // does not move on.
    EXPECT_FALSE(DataLevels::Instance()->GetLevel(6)->Lock == false);
}

TEST_F(DataGameResultTest, LastLevelAtItsThresholdUnlocksTheFirstLevel) {
    auto level12 = PlayLevel(12);
    // One short of the threshold, so the next win by O brings the count to 3.
    level12->WinTimes = 2;
    tally.SetGameResult(Pieces::O);
    // Level 1 is open from the start, so it is the log line that shows the step wrapped round from
    // 12.
    EXPECT_EQ(UnlockLines(), std::vector<std::string>{"Unlock next level nextLevel id = 1"});
    EXPECT_FALSE(DataLevels::Instance()->GetLevel(1)->Lock);
    EXPECT_EQ(level12->WinTimes, 3);
}

TEST_F(DataGameResultTest, WinCountAtItsLargestValueStaysThere) {
    auto level = PlayLevel(3);
    // One more would overflow the signed count. It has to stay at the maximum, which is still
    // above the threshold, so level 4 opens.
    level->WinTimes = std::numeric_limits<std::int32_t>::max();
    tally.SetGameResult(Pieces::O);
    EXPECT_EQ(level->WinTimes, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(DataLevels::Instance()->GetLevel(4)->Lock);
}

TEST_F(DataGameResultTest, WinsOfXNeverCountOnTheLevel) {
    auto level = PlayLevel(2);
    // Five wins are more than the three that would open level 3 if they were O's.
    for (int i = 0; i < 5; ++i)
        tally.SetGameResult(Pieces::X);
    EXPECT_EQ(level->WinTimes, 0);
    EXPECT_TRUE(DataLevels::Instance()->GetLevel(3)->Lock);
    EXPECT_TRUE(UnlockLines().empty());
}

TEST_F(DataGameResultTest, CustomAndTwoPlayerWinsCountNoLevelAndOpenNothing) {
    DataLevels* levels = DataLevels::Instance();
    const std::string before = Stored("DataLevel");
    const std::shared_ptr<DataLevel> games[] = {
        std::make_shared<DataLevel>(5, 4, Define::LevelGrade::hard),  // custom, computer
        std::make_shared<DataLevel>(3, 3),                            // two players
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game->ToString());
        // A new tally for each game, so the total below is 4 for both and not 8 for the second.
        DataGameResult series;
        controller.StartFightGame(game);
        ForgetWrites();
        eng::log::ClearCapture();
        // Four wins would pass the threshold on a built-in level.
        for (int i = 0; i < 4; ++i)
            series.SetGameResult(Pieces::O);
        EXPECT_EQ(series.playerOWins, 4);
        EXPECT_EQ(series.gameResult, Result::win);
        EXPECT_EQ(game->WinTimes, 0);
        // The unlock step runs for level 1, which is open already: the same text is saved.
        EXPECT_EQ(UnlockLines(), std::vector<std::string>(4, "Unlock next level nextLevel id = 1"));
        EXPECT_EQ(Stored("DataLevel"), before);
    }
    EXPECT_EQ(Stored("DataLevel"), before);
    // Starts at 2 because level 1 is open already.
    for (int id = 2; id <= 12; ++id)
        EXPECT_TRUE(levels->GetLevel(id)->Lock) << id;
}

TEST_F(DataGameResultTest, PresentLevelIsTheCatalogueEntry) {
    PlayLevel(7);
    tally.SetGameResult(Pieces::O);
    EXPECT_EQ(DataLevels::Instance()->GetLevel(7)->WinTimes, 1);
    // Comparing shared pointers compares addresses, so this proves that the controller holds the
    // very object in the catalogue and not an equal copy.
    EXPECT_EQ(controller.GetPresentLevel(), DataLevels::Instance()->GetLevel(7));
}

// Two wins, then the game process ends without any further save: a new process on the same
// data dir still finds both wins, and one more win there opens the next level.
TEST(DataGameResultRestartTest, WinsSurviveTheEndOfTheProcess) {
    testdata::TempDir dir;
    // The child reports through its exit code: 1 if the store did not open as persistent, 0 once
    // both wins are counted.
    const int code = testdata::RunInChild([&] {
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        auto opened = eng::PreferenceStore::OpenInDataDir(dir.path());
        if (opened.mode != eng::PreferenceStore::Mode::persistent) return 1;
        eng::PreferenceStore::SetCurrent(std::move(opened.store));
        eng::Scene run;
        GameContrl& controller = run.CreateNode("GameContrl").AddComponent<GameContrl>();
        controller.StartGame(DataLevels::Instance()->GetLevel(2));
        DataGameResult tally;
        tally.SetGameResult(Pieces::O);
        tally.SetGameResult(Pieces::O);
        ::_exit(0);  // as abrupt as a closed window: nothing is torn down or flushed
    });
    ASSERT_EQ(code, 0);

    eng::log::ConfigureConsoleOnly(eng::log::Level::off);
    // Opened only after the child has ended, so what is read here is what the child had already
    // saved.
    auto opened = eng::PreferenceStore::OpenInDataDir(dir.path());
    ASSERT_EQ(opened.mode, eng::PreferenceStore::Mode::persistent);
    eng::PreferenceStore::SetCurrent(std::move(opened.store));
    {
        eng::Scene next;
        GameContrl& controller = next.CreateNode("GameContrl").AddComponent<GameContrl>();
        auto level2 = DataLevels::Instance()->GetLevel(2);
        EXPECT_EQ(level2->WinTimes, 2);
        EXPECT_TRUE(DataLevels::Instance()->GetLevel(3)->Lock);
        controller.StartGame(level2);
        DataGameResult tally;
        // The two wins read back plus this one make 3, the threshold, so level 3 opens.
        tally.SetGameResult(Pieces::O);
        EXPECT_FALSE(DataLevels::Instance()->GetLevel(3)->Lock);
    }
    // Runs after the block has destroyed its scene and while `dir` still exists, and leaves no
    // current store behind for later tests.
    eng::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
