// The game screen's round: who opens, the computer's half-second pause, the score across
// replays and levels, the clicks it refuses, the back key, and closing in the middle of a round.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/DataLevels.h"
#include "data/DataStats.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/players/DataGameResult.h"
#include "rules/players/DataPlayer.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipOptions.h"
#include "ui/game/UIGameTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using S = UIGame::State;

bool Logged(const Strings& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_F(UIGameTest, FirstRoundAfterAFreshInstallOpensWithTheComputerWhichPlaysHalfASecondLater) {
    UIGame& game = OpenAgainstComputer();
    EXPECT_EQ(DataStats::Instance()->playTimes(), 1);
    EXPECT_EQ(State(), S::playerX_turn);
    EXPECT_TRUE(Logged(Lines(), "CreatePlayers GameMode = PtoAI"));
    EXPECT_TRUE(Logged(Lines(),
                       "StartGame DataStats.Instance.playTimes = 1, state = "
                       "playerX_turn, mPresentLevel.GameMode = PtoAI"));

    // The first tick of the turn decides; the indicator heads for X.
    Frames(1);
    const double decided = scene.Time();
    EXPECT_EQ(State(), S::ide);
    EXPECT_TRUE(game.mCurrentTip->PlayingForward());
    for (const UICell* cell : game.Cells())
        EXPECT_FALSE(cell->DebugScoreText().empty()) << cell->cellIndex();

    while (scene.Time() + 1.0 / 60 < decided + 0.49)
        Frames(1);
    EXPECT_EQ(Shown(), ".........");
    while (scene.Time() < decided + 0.51)
        Frames(1);
    EXPECT_EQ(Count('X'), 1);
    EXPECT_EQ(State(), S::playerO_turn);
    EXPECT_TRUE(Logged(Lines(), "DelayChangeState s = playerX_AI_turn"));
    EXPECT_TRUE(Logged(Lines(), "ChangeState from playerX_AI_turn, to playerO_turn"));
}

TEST_F(UIGameTest, TwoPlayersTakeTurnsByClicksAndTheLabelsStayUnwritten) {
    OpenTwoPlayers();
    ASSERT_EQ(State(), S::playerX_turn);
    ClickCell(4);
    EXPECT_EQ(Shown(), "....X....");
    EXPECT_EQ(State(), S::playerO_turn);
    ClickCell(0);
    EXPECT_EQ(Shown(), "O...X....");
    EXPECT_EQ(State(), S::playerX_turn);
    const Strings lines = Lines();
    EXPECT_TRUE(Logged(lines, "Player X turn, play on cell 4"));
    EXPECT_TRUE(Logged(lines,
                       "OnRoundFinish DataBoard.Instance.isEnd False, current state = "
                       "playerX_turn"));
    EXPECT_TRUE(Logged(lines, "ChangeState from playerX_turn, to playerO_turn"));
    EXPECT_TRUE(Logged(lines, "Player O turn, play on cell 0"));
    EXPECT_EQ(Game().PlayerX()->hitCell(), 4);
    EXPECT_EQ(Game().PlayerO()->hitCell(), 0);
    for (const UICell* cell : Game().Cells())
        EXPECT_EQ(cell->DebugScoreText(), "");
}

TEST_F(UIGameTest, ClicksOutsideAPersonsTurnChangeNothing) {
    OpenAgainstComputer();
    Frames(1);  // the computer has decided and waits
    ASSERT_EQ(State(), S::ide);
    ClickCell(1);
    ClickCell(2);
    Wait(0.6);
    ASSERT_EQ(State(), S::playerO_turn);
    const std::string afterComputer = Shown();
    EXPECT_EQ(std::count(afterComputer.begin(), afterComputer.end(), 'X'), 1);
    EXPECT_EQ(std::count(afterComputer.begin(), afterComputer.end(), 'O'), 0);

    // An occupied cell is refused by the cell itself, in O's turn as well.
    const int taken = int(afterComputer.find('X'));
    ClickCell(taken);
    EXPECT_EQ(Shown(), afterComputer);
    EXPECT_EQ(State(), S::playerO_turn);
    EXPECT_EQ(DataBoard::Instance()->stepNum(), 1);
}

TEST_F(UIGameTest, AfterTheEndClicksAndTheResultDialogLeaveTheBoardAlone) {
    OpenTwoPlayers();
    for (int cell : {0, 3, 1, 4, 2})
        ClickCell(cell);
    // The frame of the winning click also ran the end-of-round step.
    EXPECT_EQ(State(), S::ide);
    EXPECT_TRUE(Logged(Lines(),
                       "OnRoundFinish DataBoard.Instance.isEnd True, current state = "
                       "playerX_turn"));
    Frames(1);  // the score label follows the tally at the start of the next tick
    EXPECT_EQ(Score(), "0 : 1");
    ClickCell(5);  // during the pause before the result dialog
    EXPECT_EQ(Shown(), "XXXOO....");
    Wait(0.6);
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipGameScore"}));
    EXPECT_EQ(State(), S::ide);
    Game().GetNode().FindDescendant("Board")->Child(8)->GetComponent<UICell>()->OnCellClick();
    EXPECT_EQ(Shown(), "XXXOO....");
    EXPECT_EQ(DataBoard::Instance()->stepNum(), 5);
}

TEST_F(UIGameTest, TheResultDialogOpensHalfASecondAfterTheEndOfTheRound) {
    OpenTwoPlayers();
    for (int cell : {0, 3, 1, 4, 2})
        ClickCell(cell);
    const double ended = scene.Time();
    while (scene.Time() + 1.0 / 60 < ended + 0.49)
        Frames(1);
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
    while (scene.Time() < ended + 0.51)
        Frames(1);
    Frames(1);  // the tick after the change opens the dialog
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipGameScore"}));
    EXPECT_TRUE(Logged(Lines(), "DelayChangeState s = game_result"));
}

TEST_F(UIGameTest, ADrawShowsNoLineAndStillOpensTheResultDialog) {
    OpenTwoPlayers();
    // X 0 2 7 5, O 1 4 3 8: with cell 6 left neither side can complete a line.
    for (int cell : {0, 1, 2, 4, 7, 3, 5, 8})
        ClickCell(cell);
    EXPECT_TRUE(DataBoard::Instance()->isEnd());
    EXPECT_TRUE(Game().Line().empty());
    EXPECT_EQ(Game().mLineArea->ChildCount(), 0u);
    EXPECT_EQ(Game().GameResult()->gameResult, Define::GameResult::draw);
    EXPECT_EQ(Score(), "0 : 0");
    ClickCell(6);
    EXPECT_EQ(Shown(), "XOXOOX.XO");
    Wait(0.6);
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipGameScore"}));
}

TEST_F(UIGameTest, TryAgainAlternatesTheOpenerAndKeepsTheScore) {
    OpenTwoPlayers();
    for (int cell : {0, 3, 1, 4, 2})
        ClickCell(cell);
    Wait(0.6);
    ASSERT_EQ(Score(), "0 : 1");
    ASSERT_EQ(Game().Line().size(), 3u);

    // The result dialog closes as the replay begins.
    ctrl->uiTipGameScore->Close(false, false, nullptr);
    ctrl->TryAgain();
    EXPECT_EQ(Shown(), ".........");
    EXPECT_TRUE(Game().Line().empty());
    EXPECT_EQ(State(), S::playerO_turn);  // the second round: an even count
    Frames(1);
    EXPECT_EQ(Score(), "0 : 1");

    // O opens and wins the left column this time.
    for (int cell : {0, 1, 3, 2, 6})
        ClickCell(cell);
    Frames(1);
    EXPECT_EQ(Score(), "1 : 1");
}

TEST_F(UIGameTest, NextLevelAndEveryNewOpeningStartTheScoreAgain) {
    OpenTwoPlayers();
    for (int cell : {0, 3, 1, 4, 2})
        ClickCell(cell);
    Wait(0.6);
    ASSERT_EQ(Score(), "0 : 1");

    ctrl->StartNextGame();  // a custom level leads on to level 1
    Frames(1);
    EXPECT_EQ(Score(), "0 : 0");
    EXPECT_EQ(ctrl->GetPresentLevel(), DataLevels::Instance()->GetLevel(1));
    EXPECT_TRUE(Logged(Lines(), "StartNextGame mPresentLevel.ID = 1"));
    EXPECT_EQ(Game().Cells().size(),
              std::size_t(ctrl->GetPresentLevel()->RowNum * ctrl->GetPresentLevel()->RowNum));

    // Closed and opened again: a fresh tally and a fresh board.
    ctrl->uiTipGameScore->Close(false, false, nullptr);
    Game().Close(false, false, nullptr);
    EXPECT_TRUE(Game().Cells().empty());
    ctrl->StartFightGame(std::make_shared<DataLevel>(4, 3));
    Settle();
    EXPECT_EQ(Score(), "0 : 0");
    EXPECT_EQ(Game().Cells().size(), 16u);
}

struct BackCase {
    const char* name;
    bool options;
    bool result;
};

class UIGameBackKey : public UIGameTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(UIGameBackKey, ClosesTheScreenToItsPreviousDialogEvenUnderAnotherDialog) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartGame(DataLevels::Instance()->GetLevel(1));
    Settle();
    if (GetParam().options) Game().Options();
    if (GetParam().result) ctrl->uiTipGameScore->Show(true, nullptr, nullptr);
    Settle();
    Key(eng::Key::back);
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    EXPECT_TRUE(Game().Cells().empty());
    EXPECT_EQ(State(), S::ide);
}

INSTANTIATE_TEST_SUITE_P(Over, UIGameBackKey,
                         ::testing::Values(BackCase{"nothing", false, false},
                                           BackCase{"options", true, false},
                                           BackCase{"result", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIGameTest, TheComputerPlaysBehindTheOptionsDialog) {
    OpenAgainstComputer();
    Frames(1);
    Game().Options();
    Wait(0.6);
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipOptions"}));
    EXPECT_EQ(Count('X'), 1);
    EXPECT_EQ(State(), S::playerO_turn);
}

TEST_F(UIGameTest, AChangeDueAsTheScreenClosesDoesNotReachTheNextOpening) {
    OpenAgainstComputer();
    Frames(1);  // the computer's move is due 0.5 s from now
    ASSERT_EQ(State(), S::ide);
    // The close animation ends about when the move falls due.
    Key(eng::Key::back);
    Wait(0.6);
    ASSERT_EQ(Dialogs(), Strings{"UIMenu"});
    EXPECT_EQ(State(), S::ide);

    // Opened again: nothing is played before the new round has been set up.
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartFightGame(std::make_shared<DataLevel>(3, 3, Define::LevelGrade::easy));
    Frames(1);
    EXPECT_EQ(State(), S::ide);
    EXPECT_TRUE(Game().Cells().empty());
    Settle();
    EXPECT_EQ(Game().Cells().size(), 9u);
    EXPECT_EQ(DataBoard::Instance()->stepNum(), 0);
}

TEST_F(UIGameTest, AReplayDropsAComputerMoveStillPending) {
    OpenAgainstComputer();
    Frames(1);
    ASSERT_EQ(State(), S::ide);
    ctrl->TryAgain();  // the second round: O opens
    ASSERT_EQ(State(), S::playerO_turn);
    Wait(0.6);
    EXPECT_EQ(Shown(), ".........");
    EXPECT_EQ(State(), S::playerO_turn);
}

// The first game of a run brings the board model into being where the round starts, after the
// players: nothing the screen shows while it opens (the status line, the practice helpers) may
// be the first to ask for it. Each game kind is reached from the menu, as a player does.
struct FirstGameCase {
    const char* name;
    std::vector<std::string> path;  // what is clicked, each followed by the animations
};

class UIGameFirstGame : public UIGameTest, public ::testing::WithParamInterface<FirstGameCase> {};

TEST_P(UIGameFirstGame, BringsTheBoardIntoBeingAfterThePlayers) {
    BuildAndStart();
    for (const std::string& control : GetParam().path) {
        Click(control);
        Settle();
    }
    Wait(1.0);
    ASSERT_FALSE(Game().Cells().empty());
    const Strings lines = Lines();
    const auto at = [&lines](const std::string& start) {
        return std::find_if(lines.begin(), lines.end(), [&start](const std::string& line) {
            return line.rfind(start, 0) == 0;
        });
    };
    const auto players = at("CreatePlayers GameMode = ");
    const auto board = at("[Singleton] An instance of DataBoard ");
    const auto round = at("StartGame DataStats.Instance.playTimes = ");
    ASSERT_NE(players, lines.end());
    ASSERT_NE(board, lines.end());
    ASSERT_NE(round, lines.end());
    EXPECT_LT(players, board);
    EXPECT_LT(board, round);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UIGameFirstGame,
    ::testing::Values(
        FirstGameCase{"level1", {"UIMenu/Levels", "UILevel/Bars/0"}},
        FirstGameCase{"customWithHelpers", {"UIMenu/OnePlayer", "UITipOnePlayer/Play"}},
        FirstGameCase{"twoPlayersWithHelpers", {"UIMenu/TowPlayers", "UITipTowPlayer/Play"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
