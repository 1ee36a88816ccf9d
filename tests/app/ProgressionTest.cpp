// A player's progress through the real game and a real store: three wins on level 1 open
// level 2, and a new run on the same data dir shows both the wins and the open level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptRunner.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/DesktopActivity.h"
#include "support/KinrowProcess.h"
#include "support/LineRunner.h"

namespace {

using Json = nlohmann::json;

// One run of the game on the store in `dir`, driven line by line as a program on a pipe would.
class GameRun {
  public:
    explicit GameRun(const std::filesystem::path& dir) {
        auto opened = eng::PreferenceStore::OpenInDataDir(dir);
        persistent = opened.mode == eng::PreferenceStore::Mode::persistent;
        eng::PreferenceStore::SetCurrent(std::move(opened.store));
        GameScene::Build(scene);
    }
    ~GameRun() { eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory()); }

    Json Do(const std::string& line) { return lines.Do(line); }
    static bool Shows(const Json& state, const char* dialog) {
        return LineRunner::Shows(state, dialog);
    }

    bool persistent = false;
    eng::Scene scene;
    LineRunner lines{scene, "progression"};
};

// O's move on a 3x3 board: complete a line, else block one, else the best free cell.
int PickForO(const std::string& cells) {
    static const int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                     {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (char side : {'O', 'X'})
        for (const auto& line : kLines) {
            int mine = 0, free = -1;
            for (int cell : line) {
                if (cells[std::size_t(cell)] == side) ++mine;
                if (cells[std::size_t(cell)] == '.') free = cell;
            }
            if (mine == 2 && free >= 0) return free;
        }
    for (int cell : {4, 0, 2, 6, 8, 1, 3, 5, 7})
        if (cells[std::size_t(cell)] == '.') return cell;
    return -1;
}

TEST(Progression, ThreeWinsOpenTheNextLevelAndARestartKeepsThem) {
    eng::log::ConfigureConsoleOnly(eng::log::Level::off);
    eng::random::Seed(7);
    DesktopActivity::Configure({});
    TempDir dir;
    {
        GameRun game(dir.path());
        ASSERT_TRUE(game.persistent);
        game.Do("tick 30");
        game.Do("click UIMenu/Levels");
        game.Do("wait 1");
        game.Do("click UILevel/Bars/0");
        game.Do("wait 1.5");
        int wins = 0;
        for (int step = 0; step < 600 && wins < 3; ++step) {
            const Json state = game.Do("state");
            if (game.Shows(state, "UITipRate")) {
                game.Do("click UITipRate/Continue");
            } else if (game.Shows(state, "UITipGameScore")) {
                wins = std::stoi(state["game"]["score"].get<std::string>());
                if (wins < 3) game.Do("click UITipGameScore/TryAgain");
            } else if (state.contains("game") && state["game"]["state"] == "playerO_turn") {
                game.Do("click UIGame/Board/" + std::to_string(PickForO(state["game"]["cells"])));
            }
            game.Do("wait 0.3");
        }
        ASSERT_EQ(wins, 3);
        // The third win opens the next level at once: the result dialog offers it.
        EXPECT_TRUE(game.Do("dump UITipGameScore/Next")["active"].get<bool>());
    }
    {
        GameRun again(dir.path());
        again.Do("tick 30");
        again.Do("click UIMenu/Levels");
        again.Do("wait 1");
        EXPECT_EQ(again.Do("dump UILevel/Bars/0/WinTimes")["text"], "3 Wins");
        const Json second = again.Do("dump UILevel/Bars/1");
        EXPECT_TRUE(second["interactable"].get<bool>());
        EXPECT_FALSE(again.Do("dump UILevel/Bars/1/Lock")["active"].get<bool>());
        EXPECT_TRUE(again.Do("dump UILevel/Bars/2/Lock")["active"].get<bool>());  // level 3
    }
}

}  // namespace
