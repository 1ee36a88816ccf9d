// The early draw test on a full-ish 9 x 9 board with line 5, in the position where it does the
// most work: 24 empty cells, both sides' scans run in full and the draw is declared. With info
// lines into the rotating file sink and with info off, the log flushed after every test.
//
//   build/bench/CheckDrawBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <algorithm>

#include "BenchSupport.h"

namespace {

using P = Define::Pieces;

// A board of 24 empty cells (the most at which the test runs) on which neither side can complete
// a line: the cells with (row + 2 * column) mod 5 equal to 0 meet every line of five, and so do
// those with 2; X holds the first kind and O the second. Then the test scans every empty cell for
// both sides and declares the draw, its heaviest case.
void ReachEarlyDraw(bench::Game& game) {
    const int n = game.board.rowNum();
    auto kind = [n](int cell) { return (cell / n + 2 * (cell % n)) % 5; };
    std::vector<P> target(std::size_t(n * n), P::empty);
    for (int cell = 0; cell < n * n; ++cell)
        target[std::size_t(cell)] = kind(cell) < 2 ? P::X : kind(cell) < 4 ? P::O : P::empty;
    auto empties = [&] { return std::count(target.begin(), target.end(), P::empty); };
    for (int cell = 0; cell < n * n && empties() < 24; ++cell)
        if (kind(cell) == 1 || kind(cell) == 3) target[std::size_t(cell)] = P::empty;
    // The blockers first, so no line can ever form on the way.
    for (int pass = 0; pass < 2; ++pass)
        for (int cell = 0; cell < n * n; ++cell)
            if ((kind(cell) % 2 == 0) == (pass == 0) && target[std::size_t(cell)] != P::empty)
                game.board.PlayStep(target[std::size_t(cell)], cell);
    if (!game.board.isEnd() || game.board.winSide() != P::empty || !game.board.CheckDraw())
        std::abort();
}

void BM_CheckDraw9x9Line5(benchmark::State& state) {
    const bool infoToFile = state.range(0) != 0;
    bench::ConfigureLog(false);
    bench::Game game(std::make_shared<DataLevel>(9, 5, Define::LevelGrade::medium));
    ReachEarlyDraw(game);
    state.SetLabel(std::to_string(game.board.GetAllAvailableCell().size()) + " empty cells " +
                   bench::LogLabel(infoToFile));
    bench::ConfigureLog(infoToFile);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.board.CheckDraw());
        eng::log::Flush();
    }
    bench::ConfigureLog(false);
}

}  // namespace

BENCHMARK(BM_CheckDraw9x9Line5)->Arg(0)->Arg(1)->ArgName("info");
