// The board model: rounds, moves, wins, draws (against an independent judge), cell queries and
// refusals of moves that the rules do not allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/BoardTestSupport.h"

namespace {

using P = Define::Pieces;

// True when `side` has `goal` in a row anywhere on `board`.
bool HasLineAnywhere(const std::vector<P>& board, int n, P side, int goal) {
    // Row step and column step for a row, a column and the two diagonals. The four opposite
    // directions are not needed, as every line is also met from its other end.
    static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (const auto& d : kDirections) {
                int k = 0;
                // Walks up to goal cells from the start and stops at the first that is off the
                // board or not the side's. k reaches goal only if no step failed.
                for (; k < goal; ++k) {
                    const int yy = y + d[0] * k, xx = x + d[1] * k;
                    // Row and column are checked separately. A check on the index alone would let
                    // a run continue from the end of one row into the next.
                    if (yy < 0 || yy >= n || xx < 0 || xx >= n) break;
                    if (board[std::size_t(yy * n + xx)] != side) break;
                }
                if (k == goal) return true;
            }
    return false;
}

// The draw rule judged from scratch: few enough empty cells, and neither side could complete a
// line even with every empty cell its own.
bool BruteForceDraw(const std::vector<P>& board, int n, int goal) {
    const auto empties = std::count(board.begin(), board.end(), P::empty);
    // On a 3x3 board two empty cells (0.22) pass and three (0.33) do not.
    if (float(empties) / float(n * n) > 0.3f) return false;
    for (P side : {P::O, P::X}) {
        // Gives every empty cell to one side at once. If even this board has no line, no order of
        // moves can give that side one.
        std::vector<P> filled = board;
        std::replace(filled.begin(), filled.end(), P::empty, side);
        if (HasLineAnywhere(filled, n, side, goal)) return false;
    }
    return true;
}

// Plays the cells in the order given, all for one side; the board does not insist on alternating
// turns. The order matters where a test looks at the last cell or the winning move.
void Play(DataBoard& board, P side, std::initializer_list<int> cells) {
    for (int cell : cells)
        board.PlayStep(side, cell);
}

TEST_F(BoardTest, StartGameTakesThePresentLevelAndClearsTheLastRound) {
    DataBoard& board = Start(3, 3);
    // Row 0 wins for X, so the finished round has a winner, a win cell and a win list that the
    // next start must clear.
    Play(board, P::X, {0, 1, 2});
    ASSERT_TRUE(board.isEnd());

    // Start() hands back the same board, so the reference taken above shows the new round.
    Start(5, 4);
    EXPECT_EQ(board.rowNum(), 5);
    EXPECT_EQ(board.cellNum(), 25);
    EXPECT_EQ(board.stepNum(), 0);
    EXPECT_FALSE(board.isEnd());
    // No cell is written as -1, because 0 is a real cell.
    EXPECT_EQ(board.winCell(), -1);
    EXPECT_TRUE(board.winList().empty());
    EXPECT_EQ(board.winSide(), P::empty);
    EXPECT_EQ(board.lastCell(), -1);
    EXPECT_EQ(board.GetChessBoard(), std::vector<P>(25, P::empty));
}

TEST_F(BoardTest, StartGameWithoutAUsableLevelWarnsAndKeepsTheBoard) {
    // Takes the board directly instead of through Start(), so no level has been chosen when the
    // game starts.
    DataBoard& noLevel = *DataBoard::Instance();
    noLevel.StartGame();
    EXPECT_EQ(noLevel.cellNum(), 0);
    ASSERT_EQ(Lines(eng::log::Level::warn).size(), 1u);

    DataBoard& board = Start(3, 3);
    board.PlayStep(P::O, 4);
    // Sides of zero, below zero and one above the limit, then a usable side with a line length of
    // zero.
    const struct {
        int side, line;
    } unusable[] = {{0, 3}, {-4, 3}, {DataBoard::kMaxRowNum + 1, 3}, {3, 0}};
    for (const auto& level : unusable) {
        SCOPED_TRACE(std::to_string(level.side) + "x" + std::to_string(level.line));
        // Cleared in each pass, so the count below is of this refusal alone.
        eng::log::ClearCapture();
        Start(level.side, level.line);
        // The refused start must leave the running round alone: still 3x3, with its single move in
        // cell 4.
        EXPECT_EQ(board.rowNum(), 3);
        EXPECT_EQ(board.stepNum(), 1);
        EXPECT_EQ(board.lastCell(), 4);
        EXPECT_EQ(Lines(eng::log::Level::warn).size(), 1u);
    }
}

TEST_F(BoardTest, PlayStepRecordsTheMoveAndItsWinLine) {
    DataBoard& board = Start(3, 3);
    // Two cells of the diagonal 0, 4, 8; the move into cell 0 then closes it.
    Play(board, P::X, {4, 8});
    eng::log::ClearCapture();
    board.PlayStep(P::X, 0);
    EXPECT_EQ(board.stepNum(), 3);
    EXPECT_EQ(board.lastCell(), 0);
    EXPECT_TRUE(board.isEnd());
    EXPECT_EQ(board.winCell(), 0);
    EXPECT_EQ(board.winSide(), P::X);
    EXPECT_EQ(board.winList(), (std::vector<int>{0, 4, 8}));
    const std::vector<std::string> lines = Lines();
    // Guards front() and back(). The scan may write further lines in between, which are not
    // compared here.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "CheckWinLink side = X, cell = 0");
    EXPECT_EQ(lines.back(), "PlayStep winCell = 0, winSide = X");
}

struct WinCase {
    const char* name;
    int side, line;
    // Moves carry their own side, so a case can give one side several in a row.
    std::vector<std::pair<P, int>> moves;  // the last one wins
    std::vector<int> winList;
};

TEST_F(BoardTest, WinningMovesRecordExactlyOneLine) {
    // In the first case cell 3 joins 0-2 and 4-6 into seven pieces, of which only the first five
    // are recorded. In the second, cell 0 completes both 0, 1, 2 and 0, 3, 6, and the row is kept.
    // The diagonal cases show the list running from the line's left end, wherever the last move
    // fell: 30, 25, 20, 15 was closed by cell 20.
    const WinCase cases[] = {
        {"joining two runs records only the first LinkNum cells",
         9,
         5,
         {{P::X, 0}, {P::X, 1}, {P::X, 2}, {P::X, 4}, {P::X, 5}, {P::X, 6}, {P::X, 3}},
         {0, 1, 2, 3, 4}},
        {"a move completing a row and a column records the row",
         3,
         3,
         {{P::X, 1}, {P::X, 2}, {P::X, 3}, {P::X, 6}, {P::X, 0}},
         {0, 1, 2}},
        {"a move that completes a line and fills the board is a win",
         3,
         3,
         {{P::X, 0},
          {P::O, 1},
          {P::X, 2},
          {P::O, 3},
          {P::X, 4},
          {P::O, 5},
          {P::O, 6},
          {P::X, 7},
          {P::X, 8}},
         {0, 4, 8}},
        {"a win on the anti-diagonal of a larger board",
         6,
         4,
         {{P::O, 30}, {P::O, 25}, {P::O, 15}, {P::O, 20}},
         {30, 25, 20, 15}},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataBoard& board = Start(c.side, c.line);
        // Plays all but the last move and checks after each that the round is still open, so the
        // win must come from the last one.
        for (std::size_t i = 0; i + 1 < c.moves.size(); ++i) {
            board.PlayStep(c.moves[i].first, c.moves[i].second);
            ASSERT_FALSE(board.isEnd()) << "ended early at move " << i;
        }
        const auto [side, cell] = c.moves.back();
        board.PlayStep(side, cell);
        EXPECT_TRUE(board.isEnd());
        EXPECT_EQ(board.winSide(), side);
        EXPECT_EQ(board.winCell(), cell);
        EXPECT_EQ(board.winList(), c.winList);
    }
}

TEST_F(BoardTest, FillingTheLastCellWithoutALineIsADraw) {
    DataBoard& board = Start(3, 3);
    // X O X / X O O / O X X, with the centre last: until then X could still take the diagonal.
    const std::pair<P, int> moves[] = {{P::X, 0}, {P::X, 8}, {P::O, 1}, {P::X, 2}, {P::X, 3},
                                       {P::O, 5}, {P::O, 6}, {P::X, 7}, {P::O, 4}};
    // X holds 0 and 8, so the free centre keeps the round open through eight moves; O taking it
    // leaves no line and no empty cell.
    for (const auto& [side, cell] : moves) {
        ASSERT_FALSE(board.isEnd());
        board.PlayStep(side, cell);
    }
    EXPECT_TRUE(board.isEnd());
    EXPECT_EQ(board.winSide(), P::empty);
    EXPECT_EQ(board.winCell(), -1);
    EXPECT_TRUE(board.winList().empty());
}

TEST_F(BoardTest, EarliestEarlyDrawOnThreeByThreeComesAfterTheEighthMove) {
    // No position of seven moves (four of one side, three of the other, no line) is a draw yet.
    eng::log::StopCapture();
    std::vector<int> cells(9);
    std::iota(cells.begin(), cells.end(), 0);
    int positions = 0;
    // Goes through the 36 pairs of empty cells and, for each, all ways to share the other seven
    // cells four to three. The mask has one bit per filled cell, set for X.
    for (int emptyA = 0; emptyA < 9; ++emptyA)
        for (int emptyB = emptyA + 1; emptyB < 9; ++emptyB)
            for (int mask = 0; mask < 128; ++mask) {
                if (__builtin_popcount(unsigned(mask)) != 3 &&
                    __builtin_popcount(unsigned(mask)) != 4)
                    continue;
                DataBoard& board = Start(3, 3);
                int bit = 0;
                for (int cell : cells) {
                    // The bit is advanced only for filled cells, so the seven bits match the seven
                    // pieces whichever two cells are left out.
                    if (cell == emptyA || cell == emptyB) continue;
                    board.PlayStep((mask >> bit++) & 1 ? P::X : P::O, cell);
                }
                // Positions with a line ended by a win and say nothing about draws.
                if (board.winSide() != P::empty) continue;
                ++positions;
                ASSERT_FALSE(board.isEnd()) << "empty cells " << emptyA << ", " << emptyB;
            }
    // Fails if every position had been skipped, which would leave the loop above proving nothing.
    EXPECT_GT(positions, 0);

    // O X O / O X X / X O . is already hopeless for both sides.
    DataBoard& board = Start(3, 3);
    // O holds 0 and 3, so cell 6 would still give it column 0. That keeps the round open after
    // seven moves, until X takes the cell.
    Play(board, P::O, {0, 2, 3, 7});
    Play(board, P::X, {1, 4, 5});
    ASSERT_FALSE(board.isEnd());
    board.PlayStep(P::X, 6);
    EXPECT_TRUE(board.isEnd());
    EXPECT_EQ(board.stepNum(), 8);
    EXPECT_EQ(board.winSide(), P::empty);
    EXPECT_TRUE(board.CheckDraw());
}

TEST_F(BoardTest, DrawTestFirstRunsAtThirtyPercentEmpty) {
    // With a line longer than the side nobody can win, so the draw comes exactly when the test
    // first runs.
    const struct {
        // mostEmpty is 30 percent of the cells rounded down, and fewestMoves is the rest: side 5
        // has 25 cells, 7.5 becomes 7, and 25 - 7 = 18 moves.
        int side, mostEmpty, fewestMoves;
    } table[] = {{3, 2, 7},   {4, 4, 12},  {5, 7, 18}, {6, 10, 26},
                 {7, 14, 35}, {8, 19, 45}, {9, 24, 57}};
    eng::log::StopCapture();
    for (const auto& row : table) {
        SCOPED_TRACE("side " + std::to_string(row.side));
        // Checks the table itself, so a mistyped row is not mistaken for a fault in the board.
        ASSERT_EQ(row.side * row.side - row.mostEmpty, row.fewestMoves);
        DataBoard& board = Start(row.side, row.side + 1);
        for (int move = 0; move < row.fewestMoves; ++move) {
            // Tested before each move, so a draw that comes even one move early fails here.
            ASSERT_FALSE(board.isEnd()) << "after " << move << " moves";
            EXPECT_FALSE(board.CheckDraw());
            board.PlayStep(move % 2 ? P::X : P::O, move);
        }
        EXPECT_TRUE(board.isEnd());
        EXPECT_TRUE(board.CheckDraw());
        EXPECT_EQ(board.GetAllAvailableCell().size(), std::size_t(row.mostEmpty));
    }
}

TEST_F(BoardTest, WinsAndDrawsAgreeWithAnIndependentJudgeInRandomRounds) {
    eng::log::StopCapture();
    // A fixed seed makes a failing round come up again on the next run.
    std::mt19937 rng(77);
    int earlyDraws = 0, wins = 0, openPositionsJudged = 0;
    for (int n = 3; n <= 9; ++n) {
        // The set drops the double entry when n is 3, 4 or 5, and the check below drops lines
        // longer than the side. Side 3 is played with 3 only, side 7 with 3, 4, 5 and 7.
        for (int line : std::set<int>{3, 4, 5, n}) {
            if (line > n) continue;
            for (int round = 0; round < 25; ++round) {
                DataBoard& board = Start(n, line);
                // A shuffled list of all cells gives a random round without a repeated move, so
                // PlayStep has no taken cell to refuse.
                std::vector<int> order(std::size_t(n * n));
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), rng);
                P side = round % 2 ? P::X : P::O;
                for (int cell : order) {
                    board.PlayStep(side, cell);
                    const std::vector<P> cells = board.GetChessBoard();
                    const bool won = HasLineAnywhere(cells, n, side, line);
                    const bool full = board.stepNum() == board.cellNum();
                    // Only the side that just moved can have a new line, and an earlier win would
                    // have left the loop, so checking this one side is enough.
                    ASSERT_EQ(board.winSide() == side, won) << n << "x" << n << " line " << line;
                    if (won) {
                        ++wins;
                        ASSERT_EQ(int(board.winList().size()), line);
                        break;
                    }
                    // Reached only without a win, as the judge looks at lines that could still be
                    // made and would take a finished one for an open chance.
                    const bool draw = BruteForceDraw(cells, n, line);
                    ASSERT_EQ(board.CheckDraw(), draw) << n << "x" << n << " line " << line;
                    ASSERT_EQ(board.isEnd(), full || draw);
                    ++openPositionsJudged;
                    if (board.isEnd()) {
                        // Counts only draws called while cells were still empty; a draw on a full
                        // board would not exercise the forecast.
                        earlyDraws += full ? 0 : 1;
                        break;
                    }
                    side = side == P::O ? P::X : P::O;
                }
            }
        }
    }
    // The rounds must have reached both kinds of ending for the comparison to mean anything.
    EXPECT_GT(earlyDraws, 10);
    EXPECT_GT(wins, 10);
    EXPECT_GT(openPositionsJudged, 1000);
}

TEST_F(BoardTest, NeighboursComeInTheirFixedOrderWithoutWrapping) {
    DataBoard& board = Start(4, 3);
    const struct {
        // A cell on the 4x4 board and its free neighbours in the order right, left, up, down,
        // up-right, down-right, up-left, down-left. Neighbours off the board are left out, and a
        // cell that is itself off the board has none.
        int cell;
        std::vector<int> around;
    } cases[] = {
        {0, {1, 4, 5}},                  // corner: right, down, down-right
        {15, {14, 11, 10}},              // corner: left, up, up-left
        {4, {5, 0, 8, 1, 9}},            // column 0 never reaches column 3
        {7, {6, 3, 11, 2, 10}},          // column 3 never reaches column 0
        {5, {6, 4, 1, 9, 2, 10, 0, 8}},  // inside: all eight in order
        {-1, {}},
        {16, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        EXPECT_EQ(board.GetAvailableCellAround(c.cell), c.around);
    }
    // Takes 6, 0 and 9 around cell 5. The five that remain keep their order, and the list of all
    // free cells is ascending.
    Play(board, P::O, {6, 0});
    board.PlayStep(P::X, 9);
    EXPECT_EQ(board.GetAvailableCellAround(5), (std::vector<int>{4, 1, 2, 10, 8}));
    EXPECT_EQ(board.GetAllAvailableCell(),
              (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15}));
}

TEST_F(BoardTest, CellQueriesAcceptAnyInteger) {
    DataBoard& board = Start(3, 3);
    board.PlayStep(P::O, 4);
    // Numbers just outside either end and one far beyond must be answered with false, not used as
    // an index.
    const struct {
        int cell;
        bool inBoard, empty;
    } cases[] = {{-1, false, false}, {0, true, true},   {4, true, false},
                 {8, true, true},    {9, false, false}, {1 << 30, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        EXPECT_EQ(board.IsCellInBoard(c.cell), c.inBoard);
        EXPECT_EQ(board.IsCellEmpty(c.cell), c.empty);
    }
}

TEST_F(BoardTest, GetChessBoardIsACopy) {
    DataBoard& board = Start(3, 3);
    board.PlayStep(P::X, 2);
    std::vector<P> copy = board.GetChessBoard();
    // Changes one empty and one taken cell of the copy; the board must show neither.
    copy[0] = P::O;
    copy[2] = P::empty;
    EXPECT_EQ(board.GetChessBoard(), Parse("..X ... ..."));
}

TEST_F(BoardTest, MovesTheRulesForbidAreRefusedAndChangeNothing) {
    DataBoard& board = Start(3, 3);
    Play(board, P::X, {4});
    // The first three have a valid side and a bad cell, the last two a free cell and a bad side,
    // so each refusal has a single cause.
    const struct {
        const char* name;
        P side;
        int cell;
    } cases[] = {{"taken cell", P::O, 4},
                 {"before the board", P::O, -1},
                 {"past the board", P::O, 9},
                 {"no side", P::empty, 0},
                 {"not a side", P(7), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::log::ClearCapture();
        board.PlayStep(c.side, c.cell);
        EXPECT_EQ(board.GetChessBoard(), Parse("... .X. ..."));
        EXPECT_EQ(board.stepNum(), 1);
        EXPECT_EQ(board.lastCell(), 4);
        EXPECT_EQ(Lines(eng::log::Level::warn).size(), 1u);
    }

    // Completes the diagonal 0, 4, 8, so the round is over before the next attempt.
    Play(board, P::X, {0, 8});
    ASSERT_TRUE(board.isEnd());
    eng::log::ClearCapture();
    board.PlayStep(P::O, 1);
    EXPECT_EQ(board.stepNum(), 3);
    // Cell 1 is free and O is a valid side, so the end of the round is the only ground for this
    // refusal.
    EXPECT_TRUE(board.IsCellEmpty(1));
    EXPECT_EQ(board.winList(), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(Lines(eng::log::Level::warn).size(), 1u);
}

}  // namespace
