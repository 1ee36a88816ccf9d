// Whole rounds played headless through clicks, read back through `state`: a two-player game in
// the real program, and a game against the computer driven line by line in process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ScriptRunner.h"
#include "support/GameSceneTest.h"
#include "support/KinrowProcess.h"
#include "support/LineRunner.h"

namespace {

using Json = nlohmann::json;

std::vector<Json> JsonLines(const std::string& out) {
    std::vector<Json> objects;
    for (const auto& line : LinesOf(out))
        objects.push_back(Json::parse(line));
    return objects;
}

TEST(GameRound, TwoPlayersPlayAFullRoundInTheProgramAndTheResultFollows) {
    TempDir scratch;
    const auto data = scratch.path() / "data";
    // A fresh install opens with X: X takes the top row while O plays the middle row.
    const std::string script =
        "tick 2\n"
        "click UIMenu/TowPlayers\n"
        "wait 0.5\n"
        "click UITipTowPlayer/Play\n"
        "wait 1\n"
        "state\n"
        "click UIGame/Board/0\nclick UIGame/Board/3\nclick UIGame/Board/1\n"
        "click UIGame/Board/4\n"
        "state\n"
        "click UIGame/Board/4   # taken: ignored\n"
        "state\n"
        "click UIGame/Board/2\n"
        "tick\n"
        "state\n"
        "wait 0.6\n"
        "state\n";
    const auto run =
        RunKinrow({"--headless", "--data-dir", data.string(), "--seed", "3", "--script", "-"},
                  script, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = JsonLines(run.out);
    ASSERT_EQ(answers.size(), 5u);
    const Json opened = {
        {"state", "playerX_turn"}, {"level", 0},      {"rowNum", 3}, {"linkNum", 3},
        {"cells", "........."},    {"score", "0 : 0"}};
    EXPECT_EQ(answers[0]["game"], opened);
    EXPECT_EQ(answers[1]["game"]["state"], "playerX_turn");
    EXPECT_EQ(answers[1]["game"]["cells"], "XX.OO....");
    EXPECT_EQ(answers[2]["game"], answers[1]["game"]);
    EXPECT_EQ(answers[3]["game"]["state"], "ide");
    EXPECT_EQ(answers[3]["game"]["cells"], "XXXOO....");
    EXPECT_EQ(answers[3]["game"]["score"], "0 : 1");
    EXPECT_EQ(answers[3]["dialogs"], Json::array({"UIGame"}));
    EXPECT_EQ(answers[4]["dialogs"], Json::array({"UIGame", "UITipGameScore"}));
    EXPECT_EQ(answers[4]["game"]["state"], "ide");
}

bool ResultShown(const Json& state) {
    return LineRunner::Shows(state, "UITipGameScore");
}

// Drives the in-process runner one line at a time, as a program on a pipe would.
class InProcessRound : public GameSceneTest {
  protected:
    Json Run(const std::string& line) { return lines.Do(line); }

    LineRunner lines{scene};
};

TEST_F(InProcessRound, AGameAgainstTheComputerRunsToTheResultDialog) {
    Build();
    Run("tick 2");
    Run("click UIMenu/OnePlayer");
    Run("wait 0.5");
    Run("click UITipOnePlayer/Play");
    Run("wait 1");
    Json state = Run("state");
    ASSERT_TRUE(state.contains("game"));
    int moves = 0;
    for (int turn = 0; turn < 20; ++turn) {
        const Json& game = state["game"];
        const std::string cells = game["cells"];
        ASSERT_EQ(cells.size(), 9u);
        const auto o = std::count(cells.begin(), cells.end(), 'O');
        const auto x = std::count(cells.begin(), cells.end(), 'X');
        // The computer opened the first round, and every O move is answered before the next.
        EXPECT_TRUE(x == o || x == o + 1) << cells;
        if (ResultShown(state)) break;
        if (game["state"] == "playerO_turn") {
            Run("click UIGame/Board/" + std::to_string(cells.find('.')));
            ++moves;
        }
        Run("wait 0.6");
        state = Run("state");
    }
    // After a win of the person the rating prompt may follow over the result.
    ASSERT_TRUE(ResultShown(state)) << state.dump();
    EXPECT_EQ(state["dialogs"][0], "UIGame");
    EXPECT_EQ(state["game"]["state"], "ide");
    EXPECT_GE(moves, 2);
    const std::string score = state["game"]["score"];
    EXPECT_TRUE(score == "1 : 0" || score == "0 : 1" || score == "0 : 0") << score;
}

}  // namespace
