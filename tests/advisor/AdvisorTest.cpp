// The advisor: it takes a win, blocks a loss, plays 3 x 3 perfectly from every reachable
// position, knows the small boards' outcomes, gives the same advice for the same board whatever
// it was asked before, refuses boards it cannot advise on, and judges lines as the board model
// does.
#include "advisor/Advisor.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "advisor/AdvisorBoard.h"
#include "advisor/AdvisorLines.h"
#include "support/BoardTestSupport.h"

namespace {

using P = Define::Pieces;

// A board from text, one character a cell in index order ('O', 'X', '.'); spaces are ignored.
std::vector<P> Cells(const std::string& text) {
    // The result is as long as the text without its spaces, and nothing checks that length. A test
    // can therefore pass eight or ten characters to get a board of the wrong size. Any character
    // other than 'O', 'X' or a space counts as an empty cell.
    std::vector<P> out;
    for (char ch : text) {
        if (ch == ' ') continue;
        out.push_back(ch == 'O' ? P::O : ch == 'X' ? P::X : P::empty);
    }
    return out;
}

// One board and the answers accepted for it. The cells text must spell out rowNum x rowNum cells,
// and expected lists every cell index that passes, so a position with two equally good answers can
// name both.
struct Position {
    const char* name;
    int rowNum;
    int linkNum;
    P side;
    const char* cells;
    std::set<int> expected;
};

// The side to move can complete a line at once in each case, and in most the other side threatens
// to do the same. In the 4x4 case X holds 0, 4 and 8 and wins at 12, while O holds 1, 5 and 13 and
// threatens 9: answering 9 would be a block where a win was there, and fails.
TEST(AdvisorTest, TakesAnImmediateWinBeforeAnythingElse) {
    const Position cases[] = {
        {"3x3 row", 3, 3, P::O, "OO. XX. X..", {2}},
        {"3x3 X diagonal, O also threatens", 3, 3, P::X, "XOO .XO ...", {8}},
        {"4x4 column, O threatens too", 4, 4, P::X, "XO.. XO.. X... .O..", {12}},
        {"5x5 anti-diagonal with a gap",
         5,
         4,
         P::O,
         ".X.XO "
         "..XO. "
         "X.... "
         "XO... "
         "X....",
         {12}},
        {"9x9 broken five",
         9,
         5,
         P::O,
         "......... "
         "......... "
         "......... "
         "..OO.OO.. "
         "..XXX.X.. "
         "......... "
         "......... "
         "......... "
         ".........",
         {31}},
        {"9x9 X with O threatening too",
         9,
         5,
         P::X,
         "......... "
         ".O....... "
         "..O...... "
         "...O..... "
         "....O.... "
         "XXXX..... "
         "......... "
         "......... "
         ".........",
         {49}},
    };
    for (const Position& c : cases) {
        SCOPED_TRACE(c.name);
        // A new advisor for each case, so that no answer can lean on what an earlier position left
        // behind.
        Advisor advisor;
        // A refusal fails here as well, since -1 is in none of the expected sets.
        EXPECT_TRUE(c.expected.count(advisor.Advise(Cells(c.cells), c.rowNum, c.linkNum, c.side)));
    }
}

// Here the side to move has no win of its own and the opponent is one piece short of a line. In
// the 5x5 case X holds 0, 6 and 12, so O must take 18. In the 7x7 case O holds 15 to 18 and can
// finish at either 14 or 19; X can close only one end, so both are accepted.
TEST(AdvisorTest, BlocksAnImmediateLoss) {
    const Position cases[] = {
        {"3x3 column", 3, 3, P::O, "X.. XO. ...", {6}},
        {"4x4 line 3 row", 4, 3, P::X, "OO.. X... .... ....", {2}},
        {"5x5 line 4 diagonal",
         5,
         4,
         P::O,
         "X.... "
         ".X... "
         "..X.. "
         "O.... "
         "...O.",
         {18}},
        {"7x7 line 5 row end",
         7,
         5,
         P::X,
         "....... "
         "....... "
         ".OOOO.. "
         "X...... "
         "X.X.... "
         "....... "
         ".......",
         {14, 19}},
        {"9x9 broken four",
         9,
         5,
         P::O,
         "......... "
         "......... "
         "......... "
         "......... "
         "..XX.XX.. "
         "...OO.... "
         "....O.... "
         "......... "
         ".........",
         {40}},
    };
    for (const Position& c : cases) {
        SCOPED_TRACE(c.name);
        Advisor advisor;
        EXPECT_TRUE(c.expected.count(advisor.Advise(Cells(c.cells), c.rowNum, c.linkNum, c.side)));
    }
}

// An independent judge of 3 x 3: the outcome under perfect play, for the side to move (1 win,
// 0 draw, -1 loss), by plain minimax over the eight lines.
class TicTacToeOracle {
  public:
    // Tells whether this side holds a line; the other side's lines are not looked at, so callers
    // ask once for each side they care about.
    static bool HasLine(const std::vector<P>& b, P side) {
        static constexpr int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                             {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
        for (const auto& line : kLines)
            if (b[line[0]] == side && b[line[1]] == side && b[line[2]] == side) return true;
        return false;
    }
    // Returns the outcome from the mover's point of view, so the value of the reply is negated.
    // The board is changed in place and put back after each try, which leaves the caller's board
    // as it was. The caller must pass a board without a complete line: only lines made by the
    // moves tried here are noticed. On "OO. XX. ..." with O to move, cell 2 completes the row and
    // gives 1.
    int Value(std::vector<P>& b, P side) {
        const std::string key = Key(b, side);
        if (auto it = memo.find(key); it != memo.end()) return it->second;
        // Lower than any real outcome, so the first legal move replaces it even when that move
        // loses.
        int best = -2;
        bool moved = false;
        for (int cell = 0; cell < 9; ++cell) {
            if (b[cell] != P::empty) continue;
            moved = true;
            b[cell] = side;
            // A move that completes a line ends the round, so the search goes no deeper and never
            // hands on a finished board.
            const int v = HasLine(b, side) ? 1 : -Value(b, OtherSide(side));
            b[cell] = P::empty;
            best = std::max(best, v);
        }
        // No empty cell and no line means a draw; without this the -2 would leak into the callers'
        // negation as a 2.
        if (!moved) best = 0;
        memo[key] = best;
        return best;
    }

  private:
    // One character for each cell and a last one for the side to move. The side has to be part of
    // the key because either side may open: the empty board, for one, is asked about for both O
    // and X.
    static std::string Key(const std::vector<P>& b, P side) {
        std::string key;
        for (P p : b)
            key += char('0' + int(p));
        return key + char('0' + int(side));
    }
    std::map<std::string, int> memo;
};

// Walks all positions with a work list and compares outcomes, not cells: the advisor may choose
// any move that keeps the oracle's value. Turning a won position into a draw, or a drawn one into
// a loss, fails.
TEST(AdvisorTest, On3x3ItKeepsTheBestOutcomeFromEveryReachablePosition) {
    TicTacToeOracle oracle;
    Advisor advisor;
    int positions = 0;
    // Every position either side can face when O or X opened, with the round still open.
    std::set<std::pair<std::vector<P>, P>> seen;
    std::vector<std::pair<std::vector<P>, P>> todo = {{std::vector<P>(9, P::empty), P::O},
                                                      {std::vector<P>(9, P::empty), P::X}};
    while (!todo.empty()) {
        // The pair is copied out of the list, so the board may be changed freely after the entry
        // is popped.
        auto [board, side] = todo.back();
        todo.pop_back();
        // Different move orders lead to the same board; it is examined once for each side to move.
        if (!seen.insert({board, side}).second) continue;
        // Finished rounds are not advised on, and the oracle must not be given them either.
        if (TicTacToeOracle::HasLine(board, P::O) || TicTacToeOracle::HasLine(board, P::X))
            continue;
        int empty = 0;
        for (P p : board)
            empty += p == P::empty;
        if (empty == 0) continue;
        ++positions;

        // The oracle's value is taken before the advisor's move is put on the board, as the
        // standard which that move must then meet.
        const int best = oracle.Value(board, side);
        const int cell = advisor.Advise(board, 3, 3, side);
        ASSERT_GE(cell, 0);
        ASSERT_EQ(board[cell], P::empty);
        // Speaks of the Advise call just made, so it has to be read before the next one.
        ASSERT_TRUE(advisor.lastExact());
        board[cell] = side;
        const int reached =
            TicTacToeOracle::HasLine(board, side) ? 1 : -oracle.Value(board, OtherSide(side));
        board[cell] = P::empty;
        ASSERT_EQ(reached, best) << "side " << Name(side) << " on "
                                 << ::testing::PrintToString(board) << " played " << cell;

        // Follows every legal move, not just the advised one, so that positions the advisor itself
        // would avoid are tested too. The list receives a copy of the board, and undoing the move
        // afterwards does not touch it.
        for (int next = 0; next < 9; ++next) {
            if (board[next] != P::empty) continue;
            board[next] = side;
            todo.push_back({board, OtherSide(side)});
            board[next] = P::empty;
        }
    }
    // Guards against a walk that stops early and passes having checked next to nothing.
    EXPECT_GT(positions, 4000);
}

TEST(AdvisorTest, AgainstEveryReplyOn3x3ItNeverLoses) {
    Advisor advisor;
    int rounds = 0;
    // The advisor plays `me`; the opponent tries every cell in turn.
    std::function<void(std::vector<P>&, P, P)> play = [&](std::vector<P>& b, P toMove, P me) {
        if (TicTacToeOracle::HasLine(b, OtherSide(me))) FAIL() << "the advisor lost";
        if (TicTacToeOracle::HasLine(b, me)) {
            ++rounds;
            return;
        }
        bool full = true;
        for (P p : b)
            full = full && p != P::empty;
        // Counted only after both line checks, so a last piece that completes a line is not
        // mistaken for a draw.
        if (full) {
            ++rounds;
            return;
        }
        if (toMove == me) {
            const int cell = advisor.Advise(b, 3, 3, me);
            ASSERT_GE(cell, 0);
            b[cell] = me;
            play(b, OtherSide(me), me);
            // The board is shared by the whole recursion, so each move is taken back before
            // returning to the caller's loop.
            b[cell] = P::empty;
            return;
        }
        for (int cell = 0; cell < 9; ++cell) {
            if (b[cell] != P::empty) continue;
            b[cell] = toMove;
            play(b, me, me);
            b[cell] = P::empty;
        }
    };
    // Four runs: the advisor as O and as X, each both opening and replying.
    for (P me : {P::O, P::X})
        for (P opener : {P::O, P::X}) {
            std::vector<P> board(9, P::empty);
            play(board, opener, me);
        }
    EXPECT_GT(rounds, 100);
}

// Self-play from the empty board reaches the known outcomes of the small boards.
TEST(AdvisorTest, PlayingItselfOnSmallBoardsItReachesTheirKnownOutcomes) {
    const struct {
        int rowNum, linkNum;
        P winner;
    } cases[] = {{3, 3, P::empty}, {4, 4, P::empty}, {4, 3, P::O}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowNum) + "x" + std::to_string(c.rowNum) + " line " +
                     std::to_string(c.linkNum));
        Advisor advisor;
        AdvisorLines lines(c.rowNum, c.linkNum);
        // The judge follows the game piece by piece beside the plain cell vector. Each move must
        // go to both, or the judge would be looking at a different board from the advisor.
        AdvisorBoard judge(lines);
        std::vector<P> board(std::size_t(c.rowNum * c.rowNum), P::empty);
        P side = P::O;
        P winner = P::empty;
        // Bounded by the number of cells: a round that fills the board without a line leaves
        // winner empty.
        for (std::size_t move = 0; move < board.size(); ++move) {
            const int cell = advisor.Advise(board, c.rowNum, c.linkNum, side);
            ASSERT_GE(cell, 0);
            ASSERT_TRUE(advisor.lastExact());
            board[std::size_t(cell)] = side;
            judge.Place(cell, AdvisorBoard::SideOf(side));
            // Only the side that just moved can have completed a line, so the other is not asked.
            if (judge.HasLine(AdvisorBoard::SideOf(side))) {
                winner = side;
                break;
            }
            side = OtherSide(side);
        }
        EXPECT_EQ(winner, c.winner);
    }
}

TEST(AdvisorTest, TheSameBoardGetsTheSameAdviceWhateverCameBefore) {
    const struct { int rowNum, linkNum; } shapes[] = {{4, 4}, {5, 4}, {9, 5}};
    // A fixed seed, so each run examines the same boards.
    std::mt19937 random(5);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.rowNum) + " line " + std::to_string(shape.linkNum));
        const int cellNum = shape.rowNum * shape.rowNum;
        // Positions of a few pieces each, with no line complete.
        std::vector<std::vector<P>> boards;
        while (boards.size() < 6) {
            std::vector<P> b(std::size_t(cellNum), P::empty);
            // Pieces alternate from O, at most three a side. A cell drawn twice keeps the later
            // piece, so a board may hold fewer than six.
            for (int i = 0; i < 6; ++i)
                b[std::size_t(random() % unsigned(cellNum))] = i % 2 ? P::X : P::O;
            AdvisorLines lines(shape.rowNum, shape.linkNum);
            AdvisorBoard judge(lines);
            judge.Load(b);
            if (!judge.HasLine(AdvisorBoard::kO) && !judge.HasLine(AdvisorBoard::kX))
                boards.push_back(b);
        }
        Advisor used;
        std::vector<int> first;
        for (const auto& b : boards)
            first.push_back(used.Advise(b, shape.rowNum, shape.linkNum, P::O));
        // Runs backwards, so the used advisor meets the boards in another order than the first
        // time and with all of them behind it. Both it and a fresh one must repeat the first
        // answer; anything remembered between calls that swayed a choice would show up here.
        for (std::size_t i = boards.size(); i-- > 0;) {
            Advisor fresh;
            EXPECT_EQ(fresh.Advise(boards[i], shape.rowNum, shape.linkNum, P::O), first[i]);
            EXPECT_EQ(used.Advise(boards[i], shape.rowNum, shape.linkNum, P::O), first[i]);
        }
    }
}

// Each case breaks one condition for giving advice: the cell count, the line length, the side to
// move, or a round that is still open. The answer to all of them is -1. One advisor takes them in
// turn, so a refusal must not spoil it for later calls.
TEST(AdvisorTest, GivesNoAdviceWhereThereIsNone) {
    const struct {
        const char* name;
        std::vector<P> cells;
        int rowNum, linkNum;
        P side;
    } cases[] = {
        {"too few cells", Cells("........"), 3, 3, P::O},
        {"too many cells", Cells(".........."), 3, 3, P::O},
        {"line longer than the side", Cells("........."), 3, 4, P::O},
        {"no line length", Cells("........."), 3, 0, P::O},
        {"no side", Cells("........."), 3, 3, P::empty},
        {"no board", {}, 0, 0, P::O},
        {"full board", Cells("OXO OXX XOO"), 3, 3, P::X},
        {"line already complete", Cells("OOO XX. ..."), 3, 3, P::X},
    };
    Advisor advisor;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(advisor.Advise(c.cells, c.rowNum, c.linkNum, c.side), -1);
    }
    // Still advises after what it refused.
    EXPECT_EQ(advisor.Advise(Cells("OO. XX. ..."), 3, 3, P::X), 5);
}

// The advisor keeps its own line counts for speed; they must agree with the board model, the
// game's judge of lines, on every cell of many positions.
class AdvisorLinesTest : public BoardTest {};

// Compares the two judges twice on each random board: whether a side has a line at all, and, where
// it has none, whether each empty cell would complete one.
TEST_F(AdvisorLinesTest, ACompletedLineIsWhatTheBoardModelCallsOne) {
    const struct { int side, line; } shapes[] = {{3, 3}, {5, 4}, {6, 4}, {7, 5}, {9, 5}, {9, 3}};
    std::mt19937 random(11);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.side) + " line " + std::to_string(shape.line));
        DataBoard& board = Start(shape.side, shape.line);
        AdvisorLines lines(shape.side, shape.line);
        AdvisorBoard mine(lines);
        const int cellNum = shape.side * shape.side;
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<P> cells(std::size_t(cellNum), P::empty);
            const int pieces = int(random() % unsigned(cellNum));
            // Draws may hit the same cell again and replace its piece, so this count is the most
            // pieces the board can have.
            for (int i = 0; i < pieces; ++i)
                cells[std::size_t(random() % unsigned(cellNum))] = random() % 2 ? P::O : P::X;
            mine.Load(cells);
            for (P side : {P::O, P::X}) {
                const int s = AdvisorBoard::SideOf(side);
                bool anyLine = false;
                // The model is asked about one cell at a time, so the whole board has a line when
                // any of its cells reports one.
                for (int cell = 0; cell < cellNum; ++cell)
                    anyLine =
                        anyLine || !board.CheckAble2Win(cells, side, cell, shape.line).empty();
                ASSERT_EQ(mine.HasLine(s), anyLine);
                // With a line already there, whether a further cell completes one is not compared.
                if (anyLine) continue;
                for (int cell = 0; cell < cellNum; ++cell) {
                    if (cells[std::size_t(cell)] != P::empty) continue;
                    // The model judges a piece that is already down, so the piece goes onto a
                    // copy; the advisor's board is asked about the cell while it is still empty.
                    std::vector<P> trialCells = cells;
                    trialCells[std::size_t(cell)] = side;
                    ASSERT_EQ(mine.Completes(cell, s),
                              !board.CheckAble2Win(trialCells, side, cell, shape.line).empty())
                        << "cell " << cell;
                }
            }
        }
    }
}

}  // namespace
