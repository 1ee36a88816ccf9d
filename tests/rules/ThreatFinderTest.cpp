// The line finder: results against an independent line scanner, the worked positions, the exact
// diagnostic lines of a scan, and refusals of arguments that do not fit the board.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/BoardTestSupport.h"

namespace {

using P = Define::Pieces;

// The four lines through `cell`, each as its cells in scan order, worked out from geometry alone:
// the row left to right, the column top to bottom, the diagonal from its upper-left end and the
// anti-diagonal from its lower-left end.
std::vector<std::vector<int>> LinesThrough(int n, int cell) {
    // Cells are numbered row by row, so with n = 4 cell 7 gives r = 1, c = 3.
    const int r = cell / n, c = cell % n;
    std::vector<std::vector<int>> lines(4);
    for (int x = 0; x < n; ++x)
        lines[0].push_back(r * n + x);
    for (int y = 0; y < n; ++y)
        lines[1].push_back(y * n + c);
    // Cells on one diagonal share y - x. Going down the rows puts the upper-left end first: for n
    // = 4 and cell 7 the difference is -2, which gives cells 2 and 7.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (y - x == r - c) lines[2].push_back(y * n + x);
    // Cells on one anti-diagonal share y + x, and each column holds at most one of them, so the
    // outer loop over x sets the order. For n = 3 and cell 4 the sum is 2, which gives 6, 4, 2.
    for (int x = 0; x < n; ++x)
        for (int y = n - 1; y >= 0; --y)
            if (y + x == r + c) lines[3].push_back(y * n + x);
    return lines;
}

// The first `goal` cells of the first run of at least `goal` pieces of `side`, line by line.
std::vector<int> BruteForceRun(const std::vector<P>& board, int n, P side, int cell, int goal) {
    for (const std::vector<int>& line : LinesThrough(n, cell)) {
        // Adding on the left keeps the unsigned arithmetic from wrapping when the line is shorter
        // than the goal: a diagonal of 2 cells with goal 3 tests 0 + 3 <= 2 and is passed over.
        for (std::size_t start = 0; start + std::size_t(goal) <= line.size(); ++start) {
            bool whole = true;
            for (int j = 0; j < goal && whole; ++j)
                whole = board[std::size_t(line[start + std::size_t(j)])] == side;
            // The earliest full window wins, so a run longer than the goal yields its first cells.
            // The window need not contain `cell`, which only selects the four lines.
            if (whole)
                return std::vector<int>(line.begin() + long(start),
                                        line.begin() + long(start) + goal);
        }
    }
    return {};
}

TEST_F(BoardTest, ThreatFinderAgreesWithABruteForceScannerOnRandomBoards) {
    eng::log::StopCapture();  // hundreds of thousands of scans; their lines are tested below
    std::mt19937 rng(2024);
    for (int n = 3; n <= 9; ++n) {
        // The 3 is the level's own line length. The scans below pass their goal separately, so
        // only the side has to match the cells.
        DataBoard& board = Start(n, 3);
        // trial % 4 gives fill chances of 0.3, 0.5, 0.7 and 0.9, so each side gets ten boards of
        // each density.
        for (int trial = 0; trial < 40; ++trial) {
            // Dense boards give long runs, sparse ones short runs and many breaks.
            std::bernoulli_distribution filled(0.3 + 0.6 * (trial % 4) / 3.0);
            std::bernoulli_distribution isX(0.6);
            std::vector<P> cells(std::size_t(n * n), P::empty);
            for (P& p : cells)
                if (filled(rng)) p = isX(rng) ? P::X : P::O;
            // BruteForceRun reads the same vector as the finder, so a change made by the finder
            // could mislead both alike. Comparing with this copy after the scans brings such a
            // change to light.
            const std::vector<P> before = cells;
            // Goals run to n + 1, one more than the longest line holds, so the empty answer is
            // compared as well as the found runs.
            for (int cell = 0; cell < n * n; ++cell)
                for (int goal = 1; goal <= n + 1; ++goal)
                    for (P side : {P::O, P::X}) {
                        const std::vector<int> expected = BruteForceRun(cells, n, side, cell, goal);
                        const std::vector<int> got = board.CheckAble2Win(cells, side, cell, goal);
                        // The vectors are compared in order, so the same cells listed from the
                        // other end count as a mismatch.
                        ASSERT_EQ(got, expected) << "side " << n << " cell " << cell << " goal "
                                                 << goal << " piece " << Name(side);
                    }
            ASSERT_EQ(cells, before) << "the board argument was changed";
        }
    }
}

// One position with its scan arguments. `cells` is text for Parse, which skips the spaces between
// rows, and `cell` is row * side + column: in a 5x5 case, cell 14 is row 2, column 4.
struct WorkedCase {
    const char* name;
    int side;
    const char* cells;
    P piece;
    int cell;
    int goal;
    // Listed in scan order; empty means that no run is found.
    std::vector<int> expected;
};

TEST_F(BoardTest, ThreatFinderWorkedPositions) {
    // The cases fix the search order of row, column, diagonal, anti-diagonal. In "X.X XX. X.X"
    // column 0 and the main diagonal are both full of X, and the answer must be 0, 3, 6 rather
    // than 0, 4, 8.
    const WorkedCase cases[] = {
        {"main diagonal is found after row and column fail",
         3,
         "X.. .X. ..X",
         P::X,
         4,
         3,
         {0, 4, 8}},
        {"anti-diagonal is listed from its lower-left end",
         3,
         "..X .X. X..",
         P::X,
         4,
         3,
         {6, 4, 2}},
        {"a run longer than the goal gives its first cells",
         5,
         "XXXX. ..... ..... ..... .....",
         P::X,
         2,
         3,
         {0, 1, 2}},
        {"a run that misses the cell still counts",
         5,
         "..... ..... XXX.. ..... .....",
         P::X,
         14,
         3,
         {10, 11, 12}},
        {"another piece breaks the run", 5, "XXOXX ..... ..... ..... .....", P::X, 2, 3, {}},
        {"the top-right corner's diagonal is that cell alone", 3, "..X ... ...", P::X, 2, 1, {2}},
        {"the top-right corner's anti-diagonal is the full one",
         4,
         "...X ..X. .X.. X...",
         P::X,
         3,
         4,
         {12, 9, 6, 3}},
        {"a goal beyond the side finds nothing", 3, "XXX XXX XXX", P::X, 4, 4, {}},
        {"the row wins over the column", 3, "XXX X.. X..", P::X, 0, 3, {0, 1, 2}},
        {"the column wins over the diagonals", 3, "X.X XX. X.X", P::X, 0, 3, {0, 3, 6}},
        {"a short diagonal near a corner holds a run of its length",
         4,
         "..X. ...X .... ....",
         P::X,
         2,
         2,
         {2, 7}},
        {"but never a longer one", 4, "..X. ...X .... ....", P::X, 2, 3, {}},
        {"a goal below 1 finds nothing", 3, "XXX ... ...", P::X, 0, 0, {}},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataBoard& board = Start(c.side, 3);
        const std::vector<P> cells = Parse(c.cells);
        // The finder answers a board of the wrong size with an empty list, so a miscounted text
        // could pass a case that expects nothing. The size is therefore checked first.
        ASSERT_EQ(int(cells.size()), c.side * c.side);
        EXPECT_EQ(board.CheckAble2Win(cells, c.piece, c.cell, c.goal), c.expected);
    }
}

TEST_F(BoardTest, ThreatFinderRefusesArgumentsThatDoNotFitTheBoard) {
    DataBoard& board = Start(3, 3);
    // With X in every cell a scan would find a run at once, so an empty answer must come from the
    // refusal.
    const std::vector<P> full(9, P::X);
    eng::log::ClearCapture();
    EXPECT_TRUE(board.CheckAble2Win(full, P::X, -1, 3).empty());
    // Valid cells of a 3x3 board are 0 to 8, so -1 and 9 are the nearest values outside on either
    // side.
    EXPECT_TRUE(board.CheckAble2Win(full, P::X, 9, 3).empty());
    EXPECT_TRUE(board.CheckAble2Win(std::vector<P>(4, P::X), P::X, 0, 2).empty());
    // Cell 12 exists in the 16 cells passed in, but the started board has only 9, and it is the
    // started board that counts.
    EXPECT_TRUE(board.CheckAble2Win(std::vector<P>(16, P::X), P::X, 12, 2).empty());
    // Refusal comes before the scan and is silent: no line of any kind is logged.
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(BoardTest, ThreatFinderLogsEveryStepOfItsScan) {
    DataBoard& board = Start(3, 3);
    eng::log::ClearCapture();
    // Row 1 and column 1 each hold a single X, so the search goes on to the diagonal 0, 4, 8. That
    // one succeeds, so no "right corner" line follows.
    board.CheckAble2Win(Parse("X.. .X. ..X"), P::X, 4, 3);
    const std::vector<std::string> diagonalWin = {
        "CheckAble2Win line cell index = 3",
        "CheckAble2Win line cell index = 4",
        "CheckAble2Win line cell index = 5",
        "CheckAble2Win column cell index = 1",
        "CheckAble2Win column cell index = 4",
        "CheckAble2Win column cell index = 7",
        "CheckAble2Win left corner row = 1, column = 1",
        "CheckAble2Win left corner beginX = 0, beginY = 0",
        "CheckAble2Win left corner cell index = 0",
        "winningList.Count: 1goal: 3",
        "CheckAble2Win left corner cell index = 4",
        "winningList.Count: 2goal: 3",
        "CheckAble2Win left corner cell index = 8",
        "winningList.Count: 3goal: 3",
    };
    EXPECT_EQ(Lines(), diagonalWin);

    // A corner scan that finds nothing: the anti-diagonal leaves the board above row 0 and logs
    // the index it would have visited.
    eng::log::ClearCapture();
    // The anti-diagonal through cell 0 starts at x = 0, y = 0 and steps to x = 1, y = -1, which
    // gives -1 * 3 + 1 = -2, the last index logged.
    board.CheckAble2Win(Parse("... ... ..."), P::O, 0, 3);
    const std::vector<std::string> cornerMiss = {
        "CheckAble2Win line cell index = 0",
        "CheckAble2Win line cell index = 1",
        "CheckAble2Win line cell index = 2",
        "CheckAble2Win column cell index = 0",
        "CheckAble2Win column cell index = 3",
        "CheckAble2Win column cell index = 6",
        "CheckAble2Win left corner row = 0, column = 0",
        "CheckAble2Win left corner beginX = 0, beginY = 0",
        "CheckAble2Win left corner cell index = 0",
        "winningList.Count: 0goal: 3",
        "CheckAble2Win left corner cell index = 4",
        "winningList.Count: 0goal: 3",
        "CheckAble2Win left corner cell index = 8",
        "winningList.Count: 0goal: 3",
        "CheckAble2Win right corner row = 0, column = 0",
        "CheckAble2Win right corner beginX = 0, beginY = 0",
        "CheckAble2Win right corner cell index = 0",
        "CheckAble2Win right corner cell index = -2",
    };
    EXPECT_EQ(Lines(), cornerMiss);

    // The top-right corner: its diagonal stops at the right edge without a line for the step off
    // the board; the anti-diagonal runs the full length.
    eng::log::ClearCapture();
    // Here the anti-diagonal starts at x = 0, y = 2, cell 6. After cell 2 the next step has x = 3,
    // past the right edge, so it logs no index, unlike the step to -2 in the scan before.
    board.CheckAble2Win(Parse("... ... ..."), P::O, 2, 3);
    const std::vector<std::string> topRight = {
        "CheckAble2Win line cell index = 0",
        "CheckAble2Win line cell index = 1",
        "CheckAble2Win line cell index = 2",
        "CheckAble2Win column cell index = 2",
        "CheckAble2Win column cell index = 5",
        "CheckAble2Win column cell index = 8",
        "CheckAble2Win left corner row = 0, column = 2",
        "CheckAble2Win left corner beginX = 2, beginY = 0",
        "CheckAble2Win left corner cell index = 2",
        "winningList.Count: 0goal: 3",
        "CheckAble2Win right corner row = 0, column = 2",
        "CheckAble2Win right corner beginX = 0, beginY = 2",
        "CheckAble2Win right corner cell index = 6",
        "CheckAble2Win right corner cell index = 4",
        "CheckAble2Win right corner cell index = 2",
    };
    EXPECT_EQ(Lines(), topRight);
}

}  // namespace
