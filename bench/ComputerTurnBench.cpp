// One computer turn (analysis of the opponent's last move and the choice of a cell) on a
// mid-game board of every built-in level, and the heaviest turn there is: the easy grade's scan
// of every empty cell on 9 x 9 with line 5, answering the opening move. Each with info lines into
// the rotating file sink (the game's default) and with info off; the log is flushed once per
// turn, as the frame loop does.
//
//   build/bench/ComputerTurnBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The counter turn_p50_us is the median time of a single turn; log_lines the lines one turn
// writes.
#include <algorithm>

#include "BenchSupport.h"
#include "ai/AI.h"

namespace {

using P = Define::Pieces;

// Plays seeded rounds, the computer (X) against uniform random moves (O, opening), until a round
// reaches half its cells filled with O to move next for the computer.
void ReachMidGame(bench::Game& game, AI& ai) {
    for (std::uint64_t seed = 1;; ++seed) {
        eng::random::Seed(seed);
        game.board.StartGame();
        ai.StartGame(*game.level, P::X);
        while (!game.board.isEnd()) {
            const std::vector<int> empty = game.board.GetAllAvailableCell();
            game.board.PlayStep(P::O,
                                empty[std::size_t(eng::random::Range(0, int(empty.size()) - 1))]);
            if (game.board.isEnd()) break;
            if (game.board.stepNum() * 2 >= game.board.cellNum()) return;
            ai.ThinkingLastStep();
            const int cell = ai.GetAIStep();
            game.board.PlayStep(P::X, cell);
            ai.AIPlayMove(cell);
        }
    }
}

// Times `turn` once per iteration on a fresh copy of `start`; reports the median single turn and
// the lines one turn writes.
template <class Turn>
void TimeTurns(benchmark::State& state, const AI& start, bool infoToFile, Turn turn) {
    AI ai = start;
    eng::log::StartCapture(eng::log::Level::info);
    turn(ai);
    const auto lines = eng::log::StopCapture().size();

    bench::ConfigureLog(infoToFile);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        ai = start;  // same capacities: a plain copy, no allocation
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(turn(ai));
        eng::log::Flush();
        const auto end = std::chrono::steady_clock::now();
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    bench::ConfigureLog(false);
    state.counters["turn_p50_us"] = bench::MedianMicros(samples);
    state.counters["log_lines"] = double(lines);
}

void BM_ComputerTurn(benchmark::State& state) {
    const int id = int(state.range(0));
    const bool infoToFile = state.range(1) != 0;
    bench::ConfigureLog(false);
    bench::Game game(bench::BuiltInLevel(id));
    AI start;
    ReachMidGame(game, start);
    const DataLevel& level = *game.level;
    state.SetLabel("level " + std::to_string(id) + " " + std::to_string(level.RowNum) + "x" +
                   std::to_string(level.RowNum) + " line " + std::to_string(level.LinkNum) + " " +
                   Name(level.Grade()) + " " + bench::LogLabel(infoToFile));
    eng::random::Seed(7);
    TimeTurns(state, start, infoToFile, [](AI& ai) {
        ai.ThinkingLastStep();
        return ai.GetAIStep();
    });
}

void BM_EasyAllCellsScan9x9Line5(benchmark::State& state) {
    const bool infoToFile = state.range(0) != 0;
    bench::ConfigureLog(false);
    bench::Game game(std::make_shared<DataLevel>(9, 5, Define::LevelGrade::easy));
    AI start;
    start.StartGame(*game.level, P::X);
    game.board.PlayStep(P::O, 40);
    state.SetLabel(std::string("9x9 line 5 easy, every empty cell, depth 2 ") +
                   bench::LogLabel(infoToFile));
    const int last = game.board.lastCell();
    TimeTurns(state, start, infoToFile, [last](AI& ai) {
        // ThinkingLastStep with its draws fixed at their heaviest: depth 2 and the all-cells scan.
        ai.AIPlayMove(last);
        ai.AnalyzeLastStep(last, 2, true);
        return ai.GetAIStep();
    });
}

void LevelArgs(benchmark::internal::Benchmark* b) {
    for (int info : {0, 1})
        for (int id = 1; id <= 12; ++id)
            b->Args({id, info});
}

}  // namespace

BENCHMARK(BM_ComputerTurn)->Apply(LevelArgs)->ArgNames({"level", "info"});
BENCHMARK(BM_EasyAllCellsScan9x9Line5)->Arg(0)->Arg(1)->ArgName("info");
