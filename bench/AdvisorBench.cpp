// The advisor's decision: on 9 x 9 boards (line 5) in mid-game, reached by seeded rounds of the
// advisor (O) against the computer (X) and stopped at 10, 20 and 30 pieces; and the exact
// solver's heaviest decision, the empty 4 x 4 board (line 4) on a fresh advisor.
//
//   build/bench/AdvisorBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Counters: decision_p50_us and decision_p99_us over the iterations, nodes (positions visited)
// and depth (plies of the deepest completed search) of the decision.
#include <algorithm>

#include "BenchSupport.h"
#include "advisor/Advisor.h"
#include "ai/AI.h"
#include "app/SimMatch.h"

namespace {

using P = Define::Pieces;

// Plays a seeded round, the advisor as O opening against the computer, until `pieces` are on
// the board with O to move; another seed when the round ends before.
std::vector<P> MidGame(bench::Game& game, int pieces, std::uint64_t seed) {
    Advisor advisor;
    AI computer;
    for (;; ++seed) {
        eng::random::Seed(seed);
        game.board.StartGame();
        computer.StartGame(*game.level, P::X);
        // A random first move for O, so the seeds give different games.
        const int rowNum = game.board.rowNum();
        int cell = eng::random::Range(0, rowNum * rowNum - 1);
        while (!game.board.isEnd()) {
            game.board.PlayStep(P::O, cell);
            if (game.board.isEnd()) break;
            computer.ThinkingLastStep();
            const int reply = computer.GetAIStep();
            game.board.PlayStep(P::X, reply);
            computer.AIPlayMove(reply);
            if (game.board.isEnd()) break;
            if (game.board.stepNum() >= pieces) return game.board.GetChessBoard();
            cell = advisor.Advise(game.board.GetChessBoard(), rowNum, game.level->LinkNum, P::O);
        }
    }
}

// The nearest-rank percentile, as the simulator reports it.
double Percentile(std::vector<double>& samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    return SimMatch::Percentile(samples, fraction);
}

void BM_AdvisorDecision9x9(benchmark::State& state) {
    const int pieces = int(state.range(0));
    bench::ConfigureLog(false);
    bench::Game game(std::make_shared<DataLevel>(9, 5, Define::LevelGrade::medium));
    // Several positions per size, visited in turn, so one lucky board does not set the figure.
    std::vector<std::vector<P>> boards;
    for (std::uint64_t seed = 1; boards.size() < 8; seed += 100)
        boards.push_back(MidGame(game, pieces, seed));
    state.SetLabel("9x9 line 5, " + std::to_string(pieces) + " pieces, " +
                   std::to_string(boards.size()) + " boards");
    Advisor advisor;
    std::vector<double> samples;
    std::int64_t nodes = 0;
    int depth = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<P>& board = boards[next++ % boards.size()];
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(advisor.Advise(board, 9, 5, P::O));
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        nodes += advisor.lastNodes();
        depth += advisor.lastDepth();
    }
    const double runs = double(std::max<std::size_t>(samples.size(), 1));
    state.counters["nodes"] = double(nodes) / runs;
    state.counters["depth"] = double(depth) / runs;
    state.counters["decision_p50_us"] = Percentile(samples, 0.50);
    state.counters["decision_p99_us"] = Percentile(samples, 0.99);
}

void BM_AdvisorEmpty4x4Exact(benchmark::State& state) {
    const std::vector<P> empty(16, P::empty);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Advisor advisor;  // nothing remembered from an earlier decision
        benchmark::DoNotOptimize(advisor.Advise(empty, 4, 4, P::O));
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    state.counters["decision_p50_us"] = Percentile(samples, 0.50);
    state.counters["decision_p99_us"] = Percentile(samples, 0.99);
}

}  // namespace

BENCHMARK(BM_AdvisorDecision9x9)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->ArgName("pieces")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvisorEmpty4x4Exact)->Unit(benchmark::kMillisecond);
