// With the log off the line finder allocates nothing while it scans: a search that finds nothing
// allocates nothing at all, one that finds a run allocates only its result, and the yes-or-no
// query allocates nothing either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/BoardTestSupport.h"

namespace {
thread_local long gAllocations = 0;
}  // namespace

// Counting replacements of the global allocation functions for this test program. They pair
// malloc with free, which the compiler cannot see through once it inlines them into a new
// expression.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using P = Define::Pieces;

TEST_F(BoardTest, ThreatFinderAllocatesOnlyItsResultWhenTheLogIsOff) {
    DataBoard& board = Start(9, 5);
    const std::vector<P> cells = Parse(
        "XXXX.OOOO"
        "O.X.X.X.O"
        "........."
        "..XXXX..."
        "........."
        "OX.OX.OX."
        "........."
        "X.X.X.X.X"
        "OOOOXOOOO");
    eng::log::StopCapture();
    ASSERT_FALSE(eng::log::Enabled(eng::log::Level::info));
    const struct {
        P side;
        int cell, goal;
        long allocations;
    } cases[] = {
        {P::X, 40, 5, 0},  // centre: nothing on any line
        {P::O, 80, 5, 0},  // corner
        {P::X, 3, 5, 0},   // a run of four falls short
        {P::O, 72, 4, 1},  // bottom row: a run of four found
        {P::X, 29, 4, 1},  // row 3
        {P::X, 0, 1, 1},   // a single piece
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell) + " goal " + std::to_string(c.goal));
        const long before = gAllocations;
        const std::vector<int> run = board.CheckAble2Win(cells, c.side, c.cell, c.goal);
        EXPECT_EQ(gAllocations - before, c.allocations);
        EXPECT_EQ(run.empty(), c.allocations == 0);
        const long beforeTest = gAllocations;
        EXPECT_EQ(board.CanCompleteLine(cells, c.side, c.cell, c.goal), !run.empty());
        EXPECT_EQ(gAllocations - beforeTest, 0);
    }
}

}  // namespace
