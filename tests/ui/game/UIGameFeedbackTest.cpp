// What the game screen tells the player around a round: the status line in every state of a
// round, the sides named beside the score, the mark on the last move, the pop-in of new pieces,
// the faint preview under the mouse or the keyboard focus, and where the keyboard starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/players/DataGameResult.h"
#include "support/InputDriver.h"
#include "ui/dialogs/UILevelBar.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/game/UIGameTestSupport.h"
#include "ui/templates/PrefabViews.h"

namespace {

using S = UIGame::State;

class GameFeedback : public UIGameTest {
  protected:
    std::string Status() { return StatusLine().Views().status->text; }
    // The cells carrying the last-move mark.
    std::vector<int> Marked() {
        std::vector<int> out;
        for (const UICell* cell : Game().Cells())
            if (cell->IsLastMove()) out.push_back(cell->cellIndex());
        return out;
    }
    void Hover(int index) {
        test::QueueHover(scene, At("UIGame/Board/" + std::to_string(index)));
        Frames(1);
    }
    // Plays O with `pick` against the computer until the round is over; the pick gets the board
    // as shown.
    template <class Pick>
    void PlayRoundAsO(Pick pick) {
        for (int turn = 0; turn < 40 && !DataBoard::Instance()->isEnd(); ++turn) {
            if (State() == S::playerO_turn) ClickCell(pick(Shown()));
            Wait(0.6);
        }
    }
};

// A fresh install opens the first round with X; in two-player games every move is a click.
struct StatusCase {
    const char* when;
    std::vector<int> clicks;
    const char* status;
};

TEST_F(GameFeedback, TheStatusLineBetweenTwoPeopleInEveryStateOfARound) {
    const StatusCase cases[] = {
        {"the opening, X to move", {}, "X to play"},
        {"after X's move", {4}, "O to play"},
        {"after O's answer", {4, 0}, "X to play"},
        {"X completes the top row", {0, 3, 1, 4, 2}, "X wins"},
        {"O completes the middle row", {0, 3, 1, 4, 8, 5}, "O wins"},
        {"one cell left and no line possible",
         {0, 1, 2, 3, 4, 6, 7, 8},
         "Draw: no line can be made"},
        {"the board full without a line", {0, 1, 2, 3, 4, 6, 5, 8, 7}, "Draw: the board is full"},
    };
    OpenTwoPlayers();
    ASSERT_EQ(State(), S::playerX_turn);
    EXPECT_EQ(StatusLine().Views().sideO->text, "O");
    EXPECT_EQ(StatusLine().Views().sideX->text, "X");
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.when);
        // Every case starts from an X opening: replays alternate, so two replays give one.
        while (State() != S::playerX_turn || DataBoard::Instance()->stepNum() != 0) {
            ctrl->uiTipGameScore->Close(false, false, nullptr);
            ctrl->TryAgain();
            Frames(1);
        }
        for (int cell : c.clicks)
            ClickCell(cell);
        EXPECT_EQ(Status(), c.status);
        // The outcome stays on the line while the result dialog is open over the board.
        if (DataBoard::Instance()->isEnd()) {
            Wait(0.6);
            ASSERT_TRUE(ctrl->uiTipGameScore->GetNode().ActiveSelf());
            EXPECT_EQ(Status(), c.status);
        }
    }
    // The score keeps its own text; the sides are named around it.
    EXPECT_EQ(Score(), "1 : 1");
}

TEST_F(GameFeedback, TheStatusLineAgainstTheComputerInEveryStateOfARound) {
    OpenAgainstComputer();
    EXPECT_EQ(StatusLine().Views().sideO->text, "You");
    EXPECT_EQ(StatusLine().Views().sideX->text, "Computer");
    ASSERT_EQ(State(), S::playerX_turn);
    EXPECT_EQ(Status(), "Computer is thinking…");
    Frames(1);  // decided; the half-second pause
    ASSERT_EQ(State(), S::ide);
    EXPECT_EQ(Status(), "Computer is thinking…");
    Wait(0.6);
    ASSERT_EQ(State(), S::playerO_turn);
    EXPECT_EQ(Status(), "Your turn");
    ClickCell(int(Shown().find('.')));
    EXPECT_EQ(Status(), "Computer is thinking…");

    // Rounds to the end: a careless O (first empty cell) and a careful one (win, else block,
    // else the centre and corners) meet every outcome; the line tells each as it comes.
    const auto careless = [](const std::string& cells) { return int(cells.find('.')); };
    const auto careful = [](const std::string& cells) {
        static const int lines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                        {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
        for (char side : {'O', 'X'})
            for (const auto& line : lines) {
                int mine = 0, empty = -1;
                for (int i : line) {
                    if (cells[std::size_t(i)] == side) ++mine;
                    if (cells[std::size_t(i)] == '.') empty = i;
                }
                if (mine == 2 && empty >= 0) return empty;
            }
        for (int i : {4, 0, 2, 6, 8, 1, 3, 5, 7})
            if (cells[std::size_t(i)] == '.') return i;
        return 0;
    };
    std::vector<std::string> seen;
    for (int round = 0; round < 30 && seen.size() < 3; ++round) {
        if (round % 2 == 0)
            PlayRoundAsO(careful);
        else
            PlayRoundAsO(careless);
        ASSERT_TRUE(DataBoard::Instance()->isEnd());
        const Define::Pieces winner = DataBoard::Instance()->winSide();
        const std::string expected = winner == Define::Pieces::O   ? "You win!"
                                     : winner == Define::Pieces::X ? "Computer wins"
                                     : DataBoard::Instance()->stepNum() < 9
                                         ? "Draw: no line can be made"
                                         : "Draw: the board is full";
        EXPECT_EQ(Status(), expected) << Shown();
        const std::string kind = winner == Define::Pieces::empty ? "draw" : expected;
        if (std::find(seen.begin(), seen.end(), kind) == seen.end()) seen.push_back(kind);
        Wait(0.6);
        for (const char* dialog : {"UITipRate", "UITipGameScore"})
            if (eng::Node* node = scene.FindRoot(dialog))
                node->GetComponent<UIDialog>()->Close(false, false, nullptr);
        ctrl->TryAgain();
        Frames(1);
    }
    EXPECT_EQ(seen.size(), 3u) << "a win, a loss and a draw";
}

TEST_F(GameFeedback, TheLastMoveCarriesTheMarkUntilTheNextOne) {
    OpenTwoPlayers();
    EXPECT_TRUE(Marked().empty());
    ClickCell(4);
    EXPECT_EQ(Marked(), std::vector<int>{4});
    EXPECT_EQ(Marks().LastMoveCell(), 4);
    ClickCell(0);
    EXPECT_EQ(Marked(), std::vector<int>{0});
    ClickCell(0);  // refused: the mark stays
    EXPECT_EQ(Marked(), std::vector<int>{0});
    for (int cell : {8, 3, 2, 6})
        ClickCell(cell);
    // The winning move keeps its mark with the line over it.
    ASSERT_TRUE(DataBoard::Instance()->isEnd());
    EXPECT_EQ(Marked(), std::vector<int>{6});
    Wait(0.6);
    ctrl->uiTipGameScore->Close(false, false, nullptr);
    ctrl->TryAgain();
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(Marks().LastMoveCell(), -1);
}

TEST_F(GameFeedback, TheComputersMoveIsMarkedWhereItLands) {
    OpenAgainstComputer(9, 5);
    Wait(0.6);
    ASSERT_EQ(State(), S::playerO_turn);
    const int computer = int(Shown().find('X'));
    EXPECT_EQ(Marked(), std::vector<int>{computer});
    ClickCell(computer == 0 ? 1 : 0);
    EXPECT_EQ(Marked(), std::vector<int>{computer == 0 ? 1 : 0});
    Wait(0.6);
    const std::string cells = Shown();
    ASSERT_EQ(std::count(cells.begin(), cells.end(), 'X'), 2);
    ASSERT_EQ(Marked().size(), 1u);
    EXPECT_EQ(cells[std::size_t(Marked()[0])], 'X');
    EXPECT_NE(Marked()[0], computer);
}

TEST_F(GameFeedback, ANewPiecePopsInAndSettlesAtFullSize) {
    OpenTwoPlayers();
    const double clicked = scene.Time();  // the click is delivered in the next frame
    ClickCell(4);
    const eng::Node& piece = *Game().Cells()[4]->Xpieces;
    const auto& pop = *piece.GetComponent<eng::TweenPlayer>();
    EXPECT_LT(piece.localScale.x, 1.0f) << "it starts small";
    while (scene.Time() + 1.0 / 60 < clicked + PrefabViews::kPopInSeconds - 0.01)
        Frames(1);
    EXPECT_TRUE(pop.IsRunning());
    EXPECT_NE(piece.localScale.x, 1.0f);
    while (scene.Time() < clicked + PrefabViews::kPopInSeconds + 0.01)
        Frames(1);
    EXPECT_FALSE(pop.IsRunning());
    EXPECT_FLOAT_EQ(piece.localScale.x, 1.0f);
}

TEST_F(GameFeedback, TheHoveredEmptyCellPreviewsThePieceOfThePersonToMove) {
    OpenAgainstComputer();
    Wait(0.6);
    ASSERT_EQ(State(), S::playerO_turn);
    const int taken = int(Shown().find('X'));
    const int free = taken == 0 ? 1 : 0;
    Hover(free);
    EXPECT_EQ(Game().Cells()[std::size_t(free)]->PreviewPiece(), Define::Pieces::O);
    Hover(taken);
    EXPECT_EQ(Game().Cells()[std::size_t(free)]->PreviewPiece(), Define::Pieces::empty);
    EXPECT_EQ(Game().Cells()[std::size_t(taken)]->PreviewPiece(), Define::Pieces::empty)
        << "an occupied cell previews nothing";
    Hover(free);
    ClickCell(free);
    // The computer's turn: nothing to preview, even under the mouse.
    const int next = int(Shown().find('.'));
    Hover(next);
    for (const UICell* cell : Game().Cells())
        EXPECT_EQ(cell->PreviewPiece(), Define::Pieces::empty) << cell->cellIndex();
}

TEST_F(GameFeedback, KeyboardPlayStartsOnTheMiddleCellAndPreviewsThere) {
    BuildAndStart();
    auto& events = *eng::EventSystem::Of(scene);
    // From the menu to a level with the keyboard alone.
    Key(eng::Key::tab);
    ASSERT_EQ(events.Focused()->GetNode().Name(), "Levels");
    Key(eng::Key::enter);
    Settle();
    ASSERT_EQ(events.Focused(), &At("UILevel/Bars/0").GetComponent<UILevelBar>()->mClickBtn[0]);
    Key(eng::Key::enter);
    for (int i = 0; i < 120 && Game().Cells().empty(); ++i)
        Frames(1);
    Frames(1);
    ASSERT_EQ(Game().Cells().size(), 9u);
    EXPECT_EQ(events.Focused(), Game().Cells()[4]->mClickBtn);
    EXPECT_TRUE(events.FocusVisible());
    Wait(0.6);  // the computer opens the first round
    ASSERT_EQ(State(), S::playerO_turn);
    const int free = Shown()[4] == '.' ? 4 : 3;
    if (free == 3) Key(eng::Key::left);
    ASSERT_EQ(events.Focused(), Game().Cells()[std::size_t(free)]->mClickBtn);
    EXPECT_EQ(Game().Cells()[std::size_t(free)]->PreviewPiece(), Define::Pieces::O);
    Key(eng::Key::enter);
    EXPECT_EQ(Shown()[std::size_t(free)], 'O');
    EXPECT_EQ(Marked(), std::vector<int>{free});
    EXPECT_EQ(Game().Cells()[std::size_t(free)]->PreviewPiece(), Define::Pieces::empty);
}

// Keyboard play starts on the board's middle cell at every size: on an even board the cell
// below and right of the centre, never the first cell of a row.
TEST_F(GameFeedback, KeyboardPlayStartsOnTheMiddleCellOfEveryBoardSize) {
    BuildAndStart();
    auto& events = *eng::EventSystem::Of(scene);
    for (int side = 3; side <= 9; ++side) {
        SCOPED_TRACE(side);
        Key(eng::Key::tab);  // the keyboard is in use when the board opens
        ctrl->uiMenu->Close(false, false, nullptr);
        ctrl->StartFightGame(std::make_shared<DataLevel>(side, 3));
        Settle();
        ASSERT_EQ(Game().Cells().size(), std::size_t(side * side));
        const std::size_t middle = std::size_t((side / 2) * side + side / 2);
        EXPECT_EQ(events.Focused(), Game().Cells()[middle]->mClickBtn);
        Key(eng::Key::back);
        Settle();
    }
}

// The caption under the goal names the game, for every kind of game and grade.
TEST_F(GameFeedback, TheCaptionNamesTheGame) {
    struct Case {
        std::shared_ptr<DataLevel> level;
        const char* caption;
    };
    const Case cases[] = {
        {std::make_shared<DataLevel>(3, 7, 4, Define::LevelGrade::easy, Define::GameMode::PtoAI),
         "Level 3 \u00b7 easy"},
        {std::make_shared<DataLevel>(12, 4, 4, Define::LevelGrade::hard, Define::GameMode::PtoAI),
         "Level 12 \u00b7 hard"},
        {std::make_shared<DataLevel>(9, 5, Define::LevelGrade::hard),
         "Custom \u00b7 9x9 \u00b7 hard"},
        {std::make_shared<DataLevel>(3, 3, Define::LevelGrade::medium),
         "Custom \u00b7 3x3 \u00b7 medium"},
        {std::make_shared<DataLevel>(5, 4), "Two players \u00b7 5x5"},
    };
    BuildAndStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ctrl->uiMenu->Close(false, false, nullptr);
        ctrl->StartFightGame(c.level);
        Settle();
        EXPECT_EQ(StatusLine().Views().caption->text, c.caption);
        Key(eng::Key::back);
        Settle();
    }
}

}  // namespace
