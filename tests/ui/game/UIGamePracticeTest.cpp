// The game screen's practice helpers: where they are offered, undo against the computer and
// between two people (the screen returns to what the shorter game showed), the times an undo or
// a hint is refused, the hint's pulse, the computer's view and its setting.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "advisor/Advisor.h"
#include "data/DataLevels.h"
#include "data/DataStats.h"
#include "engine/Random.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/players/DataAI.h"
#include "rules/players/DataPlayer.h"
#include "support/InputDriver.h"
#include "ui/game/UIGameTestSupport.h"

namespace {

using P = Define::Pieces;
using G = Define::LevelGrade;

// Everything the screen shows of a round, and the model behind it.
struct Shot {
    // One character per cell in index order: a 3x3 board with O on 0, 7 and 8 and X on 1 and 4
    // reads "OX..X..OO".
    std::string cells;
    std::vector<P> board;
    int stepNum = 0;
    int lastCell = -1;
    std::vector<int> moves;
    // Stays empty when X is a person, so in two-player games it compares equal and has no effect.
    std::vector<std::int32_t> analysis;
    std::vector<std::string> scoreTexts;  // only compared once the computer has moved
    // The last-move marker is recorded twice, as the cell the marker object reports and as each
    // cell's own flag in `marks`, so the two falling out of step shows up as a difference.
    int markedCell = -1;
    std::vector<bool> marks;
    UIGame::State state = UIGame::State::ide;
    std::string status;
    std::string score;
    // The cells the two people's players last hit. Against the computer `hitX` is held at -1, so
    // the computer's own value never takes part in a comparison.
    int hitO = -1, hitX = -1;
    // The defaulted comparison covers every member, so a field added here is checked by all tests
    // that compare shots, provided Take() fills it.
    bool operator==(const Shot&) const = default;
};

// GoogleTest prints failed comparisons through this operator. The model board, move list,
// analysis, score labels and per-cell marks are compared but not printed, so two shots can print
// alike and still be unequal.
std::ostream& operator<<(std::ostream& out, const Shot& s) {
    return out << s.cells << " steps " << s.stepNum << " last " << s.lastCell << " marked "
               << s.markedCell << " state " << UIGame::StateName(s.state) << " status '" << s.status
               << "' score " << s.score << " hits " << s.hitO << "," << s.hitX;
}

// Tests that care who starts call OpenerNext before they open a game, because it only writes the
// store, and then WaitForPerson, so that a computer that opens has already moved when the first
// snapshot or click comes.
class UIGamePracticeTest : public UIGameTest {
  protected:
    // A store whose play count makes the next round open with O (even counts open with O).
    void OpenerNext(P opener) {
        // The round about to open counts itself before the opener is chosen. A stored 1 becomes 2,
        // which is even, so O opens; a stored 0 becomes 1, so X opens.
        eng::PreferenceStore::Current().SetString(
            "DataStatistics", std::string(R"({"isRated":false,"playTimes":)") +
                                  (opener == P::O ? "1" : "0") + R"(,"winTimes":0})");
    }

    // Collects the model (board, moves, analysis) and what the screen shows (cells, marks, status,
    // score) at the same moment, so one equality check covers both. It reads the current round
    // only and changes nothing.
    Shot Take() {
        const DataBoard& b = *DataBoard::Instance();
        Shot s;
        s.cells = Shown();
        s.board = b.GetChessBoard();
        s.stepNum = b.stepNum();
        s.lastCell = b.lastCell();
        s.moves = b.moves();
        // The cast gives null when X is a person, which skips the analysis and the score labels
        // together.
        if (const auto* ai = dynamic_cast<const DataAI*>(Game().PlayerX())) {
            s.analysis = ai->Selector().ScoreBoard();
            // Looks for an X among the moves still on record, not for whether the computer ever
            // moved. After an undo back to a position without an X, the labels are therefore left
            // out, although they may still hold numbers from the decision that was taken back.
            bool computerMoved = false;
            for (int cell : b.moves())
                computerMoved = computerMoved || s.board[std::size_t(cell)] == P::X;
            if (computerMoved)
                for (const UICell* cell : Game().Cells())
                    s.scoreTexts.push_back(cell->DebugScoreText());
        }
        s.markedCell = Marks().LastMoveCell();
        for (const UICell* cell : Game().Cells())
            s.marks.push_back(cell->IsLastMove());
        s.state = State();
        s.status = StatusLine().Text();
        s.score = Score();
        s.hitO = Game().PlayerO()->hitCell();
        s.hitX = Game().PlayerX()->isAI() ? -1 : Game().PlayerX()->hitCell();
        return s;
    }

    // The first empty cell from `cell` on.
    int FreeFrom(int cell) {
        // Steps upwards and wraps at the end of the board: on 3x3 with 8 and 0 taken, a start at 8
        // goes to 0 and then 1. At least one cell must be empty, or the loop never ends.
        const DataBoard& b = *DataBoard::Instance();
        while (!b.IsCellEmpty(cell))
            cell = (cell + 1) % b.cellNum();
        return cell;
    }
    // A person's move; against the computer, also its answer.
    void Move(int preferred) {
        // The cell is only a preference. If the computer already sits there, the person plays the
        // next free cell, so a fixed list of moves works whatever the computer answers.
        ClickCell(FreeFrom(preferred));
        // The extra tenth of a second carries the wait past the computer's pause, so its answer is
        // on the board when this returns.
        if (Game().PlayerX()->isAI()) Wait(UIGame::kDelay + 0.1);
    }
    // Uses CanHint as the sign that a person is to move. It gives up after 120 frames without
    // failing, so a test that depends on the turn has to assert it afterwards.
    void WaitForPerson() {
        for (int i = 0; i < 120 && !Helpers().CanHint(); ++i)
            Frames(1);
    }
    // A node that does not exist and one that is hidden, itself or through a parent, both give
    // false.
    bool Active(const char* path) {
        eng::Node* node = scene.FindPath(path);
        return node && node->ActiveInHierarchy();
    }
    // Gives the node name of the focused control, or an empty string when there is no event system
    // or nothing has the focus.
    std::string Focused() {
        const eng::EventSystem* events = eng::EventSystem::Of(scene);
        const eng::Control* focus = events ? events->Focused() : nullptr;
        return focus ? focus->GetNode().Name() : "";
    }
};

struct OfferCase {
    const char* name;
    // Any other value is the id of a built-in level, and then `side`, `line` and `vsComputer` are
    // not read by the test.
    int builtInId;  // 0: the custom level below
    // Cells along one edge of the board, and how many in a row win: 5 and 4 mean a 5x5 board with
    // four in a row.
    int side, line;
    bool vsComputer;
    bool undo, hint, view;  // which helpers are offered
};

class HelpersOffered : public UIGamePracticeTest,
                       public ::testing::WithParamInterface<OfferCase> {};

TEST_P(HelpersOffered, OnlyInPracticeAndReachableByTab) {
    const OfferCase& c = GetParam();
    BuildAndStart();
    // The game is started straight from the controller below, without a click in the menu, so the
    // menu is closed here first.
    ctrl->uiMenu->Close(false, false, nullptr);
    if (c.builtInId)
        ctrl->StartGame(DataLevels::Instance()->GetLevel(c.builtInId));
    else if (c.vsComputer)
        ctrl->StartFightGame(std::make_shared<DataLevel>(c.side, c.line, G::medium));
    else
        ctrl->StartFightGame(std::make_shared<DataLevel>(c.side, c.line));
    // The cells may appear some frames after the start call. Waiting for them before Settle keeps
    // the checks from looking at a screen that has no board yet.
    for (int i = 0; i < 120 && Game().Cells().empty(); ++i)
        Frames(1);
    Settle();
    EXPECT_EQ(Active("UIGame/Undo"), c.undo);
    EXPECT_EQ(Active("UIGame/Hint"), c.hint);
    EXPECT_EQ(Active("UIGame/View"), c.view);
    // A move to take back, so that Undo is enabled (Tab passes over a disabled control).
    WaitForPerson();
    // Built-in levels skip this because they offer no undo that a move could enable.
    if (!c.builtInId) {
        Move(4);
        WaitForPerson();
        ASSERT_TRUE(Helpers().Views().undo->interactable);
    }
    // Tab walks over every control that is there, and over none that is not.
    std::map<std::string, int> reached;
    // The number of presses has to exceed the number of controls Tab can stop at, or a helper that
    // is present could be missed. Names are counted in a map, so going round more than once does
    // no harm.
    for (int i = 0; i < 100; ++i) {
        Key(eng::Key::tab);
        ++reached[Focused()];
    }
    EXPECT_EQ(reached.count("Undo") > 0, c.undo);
    EXPECT_EQ(reached.count("Hint") > 0, c.hint);
    EXPECT_EQ(reached.count("View") > 0, c.view);
    // The keys do nothing where the helpers are not offered.
    WaitForPerson();
    // Taken once the computer has had time to open, so that its first move is not mistaken for an
    // effect of the keys.
    const Shot before = Take();
    Key(eng::Key::h);
    Key(eng::Key::ctrlZ);
    Key(eng::Key::v);
    // This covers the two-player game as well, where H and Ctrl+Z do act but V must not. That is
    // also why the unchanged snapshot below is demanded of built-in levels only.
    if (!c.view) {
        EXPECT_FALSE(View().Shown());
    }
    if (c.builtInId) {
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(Helpers().HintCell(), -1);
        EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataPracticeSave"), "");
    }
}

// The last argument builds each test's name from the `name` field, which therefore has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, HelpersOffered,
                         ::testing::Values(OfferCase{.name = "customAgainstComputer",
                                                     .builtInId = 0,
                                                     .side = 5,
                                                     .line = 4,
                                                     .vsComputer = true,
                                                     .undo = true,
                                                     .hint = true,
                                                     .view = true},
                                           OfferCase{.name = "twoPlayers",
                                                     .builtInId = 0,
                                                     .side = 3,
                                                     .line = 3,
                                                     .vsComputer = false,
                                                     .undo = true,
                                                     .hint = true,
                                                     .view = false},
                                           OfferCase{.name = "builtInLevel1",
                                                     .builtInId = 1,
                                                     .side = 0,
                                                     .line = 0,
                                                     .vsComputer = true,
                                                     .undo = false,
                                                     .hint = false,
                                                     .view = false},
                                           OfferCase{.name = "builtInLevel7",
                                                     .builtInId = 7,
                                                     .side = 0,
                                                     .line = 0,
                                                     .vsComputer = true,
                                                     .undo = false,
                                                     .hint = false,
                                                     .view = false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UndoCase {
    const char* name;
    int side, line;
    bool vsComputer;
    P opener;
    // One entry for each call of Move. Against the computer an entry also brings its answer, so
    // two entries put four pieces on the board; between two people they put down two.
    std::vector<int> moves;  // the person's (both people's) preferred cells
    // At most the number of entries in `moves`, because each undo is compared with the snapshot
    // taken one entry earlier.
    int undos;
    bool byKey;  // Ctrl+Z rather than the button
};

class UndoTable : public UIGamePracticeTest, public ::testing::WithParamInterface<UndoCase> {};

// The screen after an undo is the screen the shorter game showed when it was played: the same
// seed gives the same draws up to there, so the snapshots taken on the way are that game.
TEST_P(UndoTable, AnUndoneGameShowsWhatTheShorterGameShowed) {
    const UndoCase& c = GetParam();
    OpenerNext(c.opener);
    if (c.vsComputer)
        Open(std::make_shared<DataLevel>(c.side, c.line, G::easy));
    else
        Open(std::make_shared<DataLevel>(c.side, c.line));
    WaitForPerson();
    // Read after the round has opened, so its own opening is already counted and any later change
    // would come from undoing.
    const std::int32_t playTimes = DataStats::Instance()->playTimes();
    const std::string statistics = eng::PreferenceStore::Current().GetString("DataStatistics");
    // shots[k] is the screen after k entries of `moves`, and shots[0] the one before the first.
    // When the computer opens, shots[0] already holds its opening piece.
    std::vector<Shot> shots{Take()};
    for (int cell : c.moves) {
        Move(cell);
        // An ended round refuses undo, so a sequence that ends early has to stop here and not fail
        // confusingly in the undo loop.
        ASSERT_FALSE(DataBoard::Instance()->isEnd());
        shots.push_back(Take());
    }
    for (int i = 1; i <= c.undos; ++i) {
        SCOPED_TRACE("undo " + std::to_string(i));
        ASSERT_TRUE(Helpers().CanUndo());
        ASSERT_TRUE(Helpers().Views().undo->interactable);
        if (c.byKey)
            Key(eng::Key::ctrlZ);
        else
            Click("UIGame/Undo");
        // Counts back from the newest snapshot. With four moves there are five shots; the first
        // undo must match shots[3] and the second shots[2].
        EXPECT_EQ(Take(), shots[shots.size() - 1 - std::size_t(i)]);
    }
    // The turn indicator goes back to the side to move.
    Settle();
    // The argument is true when the indicator should rest on X's side. Settle comes first because
    // the indicator may still be moving after the last undo.
    EXPECT_TRUE(Game().mCurrentTip->RestsAt(State() == UIGame::State::playerX_turn));
    EXPECT_EQ(DataStats::Instance()->playTimes(), playTimes);
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataStatistics"), statistics);
    // Play goes on from there.
    Move(c.moves[0] + 1);
    // Against the computer one Move adds two steps, the person's and the answer. In the 5x5 case,
    // four moves less two undos leave shots[2] at step 4, and this move brings it to 6.
    EXPECT_EQ(DataBoard::Instance()->stepNum(),
              shots[shots.size() - 1 - std::size_t(c.undos)].stepNum + (c.vsComputer ? 2 : 1));
}

// Two cases undo everything: the 3x3 game the computer opens goes back to its lone opening piece,
// and the 5x5 game of two people goes back to an empty board. The others stop partway.
INSTANTIATE_TEST_SUITE_P(Sequences, UndoTable,
                         ::testing::Values(UndoCase{.name = "computer3x3OOpens",
                                                    .side = 3,
                                                    .line = 3,
                                                    .vsComputer = true,
                                                    .opener = P::O,
                                                    .moves = {4, 0},
                                                    .undos = 1,
                                                    .byKey = false},
                                           UndoCase{.name = "computer3x3ItOpens",
                                                    .side = 3,
                                                    .line = 3,
                                                    .vsComputer = true,
                                                    .opener = P::X,
                                                    .moves = {4, 1},
                                                    .undos = 2,
                                                    .byKey = true},
                                           UndoCase{.name = "computer5x5",
                                                    .side = 5,
                                                    .line = 4,
                                                    .vsComputer = true,
                                                    .opener = P::O,
                                                    .moves = {12, 6, 18, 2},
                                                    .undos = 2,
                                                    .byKey = true},
                                           UndoCase{.name = "computer9x9ItOpens",
                                                    .side = 9,
                                                    .line = 5,
                                                    .vsComputer = true,
                                                    .opener = P::X,
                                                    .moves = {40, 41, 31, 50, 22},
                                                    .undos = 3,
                                                    .byKey = false},
                                           UndoCase{.name = "twoPlayers3x3",
                                                    .side = 3,
                                                    .line = 3,
                                                    .vsComputer = false,
                                                    .opener = P::O,
                                                    .moves = {4, 0, 8},
                                                    .undos = 2,
                                                    .byKey = true},
                                           UndoCase{.name = "twoPlayers5x5XOpens",
                                                    .side = 5,
                                                    .line = 4,
                                                    .vsComputer = false,
                                                    .opener = P::X,
                                                    .moves = {12, 13, 7, 8, 17},
                                                    .undos = 5,
                                                    .byKey = false},
                                           UndoCase{.name = "twoPlayers9x9",
                                                    .side = 9,
                                                    .line = 5,
                                                    .vsComputer = false,
                                                    .opener = P::O,
                                                    .moves = {40, 41, 49, 31, 58},
                                                    .undos = 3,
                                                    .byKey = true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIGamePracticeTest, EachUndoLogsOneLineNamingTheCellsTakenBack) {
    OpenerNext(P::O);
    OpenAgainstComputer(5, 4);
    WaitForPerson();
    Move(12);
    const std::vector<int> moves = DataBoard::Instance()->moves();
    ASSERT_EQ(moves.size(), 2u);
    // Drops the lines logged by opening and playing, so that only those of the undo are searched.
    eng::log::ClearCapture();
    Click("UIGame/Undo");
    std::vector<std::string> naming;
    for (const std::string& line : Lines())
        if (line.find("TakeBack") != std::string::npos || line.find("Undo") != std::string::npos)
            naming.push_back(line);
    // The cells are named newest first, the order in which they come off the board: the computer's
    // answer, then the person's 12. Comparing the whole list also fails if a second line mentions
    // the undo.
    EXPECT_EQ(naming, std::vector<std::string>{"TakeBackSteps cells = " + std::to_string(moves[1]) +
                                               ", " + std::to_string(moves[0])});
}

TEST_F(UIGamePracticeTest, UndoAndHintAreRefusedAtTheWrongTimes) {
    // The computer opens: before the person's first move there is nothing to take back.
    OpenerNext(P::X);
    OpenAgainstComputer(3, 3);
    WaitForPerson();
    ASSERT_EQ(Count('X'), 1);
    EXPECT_FALSE(Helpers().CanUndo());
    EXPECT_FALSE(Helpers().Views().undo->interactable);
    // Only undo needs an earlier move; a hint is available as soon as it is the person's turn.
    EXPECT_TRUE(Helpers().Views().hint->interactable);
    Shot before = Take();
    Key(eng::Key::ctrlZ);
    Click("UIGame/Undo");
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Lines().back(), "Undo refused: nothing of the person's to take back now");

    // During the computer's pause neither helper acts.
    ClickCell(FreeFrom(4));
    ASSERT_EQ(State(), UIGame::State::ide);
    EXPECT_FALSE(Helpers().Views().undo->interactable);
    EXPECT_FALSE(Helpers().Views().hint->interactable);
    before = Take();
    Key(eng::Key::ctrlZ);
    Key(eng::Key::h);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Helpers().HintCell(), -1);

    // Behind the options dialog the keys do nothing either.
    Wait(UIGame::kDelay + 0.1);
    // Undo is possible now, so when the keys fail behind the dialog it is the dialog that stops
    // them, not a lack of moves.
    ASSERT_TRUE(Helpers().CanUndo());
    Click("UIGame/Options");
    Settle();
    before = Take();
    Key(eng::Key::ctrlZ);
    Key(eng::Key::h);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Helpers().HintCell(), -1);
    Click("UITipOptions/Back");
    Settle();

    // After the round has ended, nothing is taken back.
    while (!DataBoard::Instance()->isEnd()) {
        ASSERT_TRUE(Helpers().CanHint());
        Move(0);
    }
    EXPECT_FALSE(Helpers().CanUndo());
    EXPECT_FALSE(Helpers().CanHint());
    before = Take();
    Key(eng::Key::ctrlZ);
    Key(eng::Key::h);
    EXPECT_EQ(Take(), before);
}

TEST_F(UIGamePracticeTest, AHintPulsesTheAdvisedCellForAboutOneAndAHalfSecondsAndPlaysNothing) {
    OpenerNext(P::O);
    OpenAgainstComputer(5, 4);
    WaitForPerson();
    Move(12);
    Move(6);
    WaitForPerson();
    const Shot before = Take();
    // A separate advisor, given the same board, side length, winning length and side to move, must
    // name the same cell as the screen. The advice therefore has to depend on the position alone.
    Advisor advisor;
    const int advised = advisor.Advise(DataBoard::Instance()->GetChessBoard(), 5, 4, P::O);
    // Read after the test's own advisor has run, so only draws made by the screen's hint would
    // show.
    const std::uint64_t draws = eng::random::DrawCount();
    Click("UIGame/Hint");
    EXPECT_EQ(Helpers().HintCell(), advised);
    ASSERT_TRUE(Active("UIGame/HintMark"));
    // Over the advised cell.
    const eng::Rect mark = At("UIGame/HintMark").WorldRect();
    const eng::Rect cell = At("UIGame/Board/" + std::to_string(advised)).WorldRect();
    EXPECT_NEAR(mark.Center().x, cell.Center().x, 1.0);
    EXPECT_NEAR(mark.Center().y, cell.Center().y, 1.0);
    EXPECT_TRUE(Helpers().Views().hintPulse->IsRunning());
    // The mark is still there at 1.4 seconds and gone at 1.6, which brackets the length of the
    // pulse.
    Wait(1.4);
    EXPECT_TRUE(Active("UIGame/HintMark"));
    Wait(0.2);
    EXPECT_FALSE(Active("UIGame/HintMark"));
    EXPECT_EQ(Helpers().HintCell(), -1);
    EXPECT_EQ(Take(), before) << "a hint plays nothing";
    EXPECT_EQ(eng::random::DrawCount(), draws) << "and draws nothing";

    // H does the same; a move takes the pulse away at once.
    Key(eng::Key::h);
    EXPECT_EQ(Helpers().HintCell(), advised);
    // Nothing is waited for after the click, so the pulse has to end with the person's move itself
    // and not with the computer's answer.
    ClickCell(FreeFrom(0));
    EXPECT_EQ(Helpers().HintCell(), -1);
    EXPECT_FALSE(Active("UIGame/HintMark"));
}

TEST_F(UIGamePracticeTest, InTwoPlayerGamesTheHintIsForTheSideToMove) {
    OpenerNext(P::O);
    OpenTwoPlayers(3, 3);
    for (int cell : {0, 4, 8, 1})  // O, X, O, X: X threatens the middle column
        ClickCell(cell);
    // O holds 0 and 8, but X on 4 blocks that diagonal, so O cannot win at once. X holds 1 and 4,
    // which makes 7 the only cell that stops the column.
    Key(eng::Key::h);
    EXPECT_EQ(Helpers().HintCell(), 7) << "O blocks";
    ClickCell(7);  // O now threatens the bottom row
    Key(eng::Key::h);
    // O now holds 7 and 8, so 6 completes the row, while X's column was closed by the O on 7 and X
    // has no winning move of its own.
    EXPECT_EQ(Helpers().HintCell(), 6) << "X blocks";
    EXPECT_EQ(Shown(), "OX..X..OO") << "nothing played";
}

// The markers tell themselves apart: the hint's ring is round and green, the last move's ring
// square-cornered and gold. The computer's view comes with its legend, and the hover preview
// stays off the cells whose number it draws.
TEST_F(UIGamePracticeTest, TheMarkersDifferAndTheComputersViewReadsClearly) {
    OpenerNext(P::O);
    OpenAgainstComputer(5, 4);
    WaitForPerson();
    Move(12);
    Key(eng::Key::h);
    ASSERT_GE(Helpers().HintCell(), 0);
    const auto* hint = Helpers().Views().hintMark->GetComponent<eng::Image>();
    const auto* last = At("UIGame/Board/" + std::to_string(Marks().LastMoveCell()) + "/LastMove")
                           .GetComponent<eng::Image>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(hint->color, last->color);
    const eng::Rect ring = Helpers().Views().hintMark->WorldRect();
    // A corner radius of at least half the width turns a square into a circle. The last move's
    // ring must stay below a quarter of its width, so the two shapes cannot drift close together.
    EXPECT_GE(hint->cornerRadius, ring.w * 0.5f) << "round";
    EXPECT_LT(last->cornerRadius, last->GetNode().WorldRect().w * 0.25f) << "square-cornered";

    EXPECT_FALSE(Active("UIGame/Legend"));
    Key(eng::Key::v);
    ASSERT_TRUE(View().Shown());
    EXPECT_TRUE(Active("UIGame/Legend"));
    // Ends up as the last empty cell in the list; any empty cell would serve for the hover check.
    int empty = -1;
    for (const UICell* cell : Game().Cells())
        if (cell->pieces() == P::empty) empty = cell->cellIndex();
    ASSERT_GE(empty, 0);
    test::QueueHover(scene, At("UIGame/Board/" + std::to_string(empty)));
    Frames(1);
    EXPECT_EQ(Game().Cells()[std::size_t(empty)]->PreviewPiece(), P::empty);
    Key(eng::Key::v);
    EXPECT_FALSE(Active("UIGame/Legend"));
    // The hover is queued again after the view is switched off, so the preview is tested with a
    // fresh pointer event. It shows O because the person is to move.
    test::QueueHover(scene, At("UIGame/Board/" + std::to_string(empty)));
    Frames(1);
    EXPECT_EQ(Game().Cells()[std::size_t(empty)]->PreviewPiece(), P::O) << "back without the view";
}

TEST_F(UIGamePracticeTest, TheComputersViewShowsEachEmptyCellsEvaluationForTheRun) {
    OpenerNext(P::O);
    OpenAgainstComputer(5, 4);
    WaitForPerson();
    EXPECT_FALSE(View().Switch()->IsOn()) << "off by default";
    for (const UICell* cell : Game().Cells())
        EXPECT_FALSE(cell->HeatShown());
    Move(12);
    Key(eng::Key::v);
    EXPECT_TRUE(View().Shown());
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataPracticeSave"), "") << "not stored";
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataSettingSave"),
              R"({"music":true,"sound":true})");

    // Recomputes the expected tint and number of every cell from the computer's current table, so
    // it can run after any change of position. A failed ASSERT leaves only this lambda, and the
    // test carries on after it.
    auto check = [this] {
        const auto* ai = dynamic_cast<const DataAI*>(Game().PlayerX());
        ASSERT_NE(ai, nullptr);
        // Starting values that the first empty cell is meant to replace; this relies on scores
        // lying between -1000 and 1000.
        int low = 1000, high = -1000;
        for (const UICell* cell : Game().Cells())
            if (cell->pieces() == P::empty) {
                low = std::min(low, ai->DebugGetCellScore(cell->cellIndex()));
                high = std::max(high, ai->DebugGetCellScore(cell->cellIndex()));
            }
        // Equal bounds would also make the division below one by zero.
        ASSERT_LT(low, high) << "a board with something to show";
        for (const UICell* cell : Game().Cells()) {
            SCOPED_TRACE("cell " + std::to_string(cell->cellIndex()));
            const int score = ai->DebugGetCellScore(cell->cellIndex());
            EXPECT_EQ(cell->HeatShown(), cell->pieces() == P::empty);
            if (!cell->HeatShown()) continue;
            EXPECT_EQ(At("UIGame/Board/" + std::to_string(cell->cellIndex()) + "/HeatTxt")
                          .GetComponent<eng::Text>()
                          ->text,
                      std::to_string(score));
            // The tint is the score's place between the lowest and highest score of the empty
            // cells. With a low of 2 and a high of 10, a score of 4 gives 2 / 8 = 0.25; the lowest
            // cell gets 0 and the highest 1.
            EXPECT_FLOAT_EQ(cell->Heat(), float(score - low) / float(high - low));
        }
    };
    check();
    Move(13);  // refreshed after the person's move and the computer's
    check();
    // The table has to follow the board back as well: the cells just emptied must show a number
    // again, and the range is taken over more cells.
    Click("UIGame/Undo");
    check();
    Click("UIGame/View");
    EXPECT_FALSE(View().Shown());
    for (const UICell* cell : Game().Cells())
        EXPECT_FALSE(cell->HeatShown());
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataPracticeSave"), "");
    // Switched on again on purpose, so the built-in level below is entered with the view on and
    // has to hide it by itself.
    Click("UIGame/View");

    // A built-in level neither shows the view nor changes the setting.
    Key(eng::Key::back);
    Settle();
    ctrl->StartGame(DataLevels::Instance()->GetLevel(1));
    Settle();
    Wait(1.0);
    EXPECT_FALSE(Active("UIGame/View"));
    for (const UICell* cell : Game().Cells())
        EXPECT_FALSE(cell->HeatShown());
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataPracticeSave"), "");
}

// The debug labels are written only after the computer has decided and after its move: a new
// round with the view on draws the new table's numbers over the tint and leaves the labels with
// what the last decision wrote.
TEST_F(UIGamePracticeTest, ARoundStartWithTheViewOnLeavesTheDebugLabelsAlone) {
    OpenerNext(P::O);
    OpenAgainstComputer(5, 4);
    WaitForPerson();
    Key(eng::Key::v);
    Move(12);
    ASSERT_TRUE(View().Shown());
    // Filled in the order of Cells() and read back below by cell index, so it relies on the cells
    // being listed in index order.
    std::vector<std::string> labels;
    for (const UICell* cell : Game().Cells())
        labels.push_back(cell->DebugScoreText());
    ctrl->TryAgain();  // the computer opens this one, and has not decided yet
    // The first round was the second on the count and opened with O; this one is the third, an odd
    // count, so X starts. The check makes sure the computer has not moved yet.
    ASSERT_EQ(State(), UIGame::State::playerX_turn);
    const auto* ai = dynamic_cast<const DataAI*>(Game().PlayerX());
    ASSERT_NE(ai, nullptr);
    bool differs = false;
    for (const UICell* cell : Game().Cells()) {
        SCOPED_TRACE("cell " + std::to_string(cell->cellIndex()));
        EXPECT_EQ(cell->DebugScoreText(), labels[std::size_t(cell->cellIndex())]);
        const std::string fresh = std::to_string(ai->DebugGetCellScore(cell->cellIndex()));
        // The new board is empty, so every cell carries a number, unlike in the middle of a round.
        EXPECT_TRUE(cell->HeatShown());
        EXPECT_EQ(At("UIGame/Board/" + std::to_string(cell->cellIndex()) + "/HeatTxt")
                      .GetComponent<eng::Text>()
                      ->text,
                  fresh);
        differs = differs || fresh != labels[std::size_t(cell->cellIndex())];
    }
    // If the fresh numbers happened to equal the old labels everywhere, the label checks above
    // would pass even with the labels rewritten. One difference is enough to make them count.
    EXPECT_TRUE(differs) << "the new round's table is not what the labels hold";
}

}  // namespace
