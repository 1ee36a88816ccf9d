#include "app/SimRunner.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameContrl.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "rules/DataBoard.h"

namespace {

// One round as a thread played it: the round and the log lines it wrote.
struct PlayedRound {
    SimMatch::Round round;
    eng::log::HeldLines lines;
};

// The finaliser of the SplitMix64 generator: a bijection that spreads every input bit.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

// The rounds in batches of consecutive rounds: handed out to the threads in order, and taken
// back by the calling thread in order. At most `window` batches are out ahead of the one the
// calling thread waits for, so a run's memory does not grow with its length, whatever the log
// holds.
class SimRunner::Batches {
  public:
    Batches(int games, int batchSize, int window)
        : games(games), batchSize(batchSize), slots(std::size_t(window)) {}

    int Count() const { return (games + batchSize - 1) / batchSize; }
    int First(int batch) const { return batch * batchSize; }
    int End(int batch) const { return std::min(games, First(batch) + batchSize); }

    // The next batch to play, waiting while the window is full; false when none is left or
    // the run has stopped.
    bool Take(int& batch) {
        std::unique_lock lock(mutex);
        slotFree.wait(lock, [this] { return stopped || given < taken + int(slots.size()); });
        if (stopped || given >= Count()) return false;
        batch = given++;
        return true;
    }

    // Hands a played batch back.
    void Put(int batch, std::vector<PlayedRound> rounds) {
        {
            std::lock_guard lock(mutex);
            if (stopped) return;
            slots[std::size_t(batch) % slots.size()] = std::move(rounds);
        }
        batchDone.notify_all();
    }

    // Waits for `batch`, the one after the last taken back, and takes it back.
    std::vector<PlayedRound> Next(int batch) {
        std::vector<PlayedRound> rounds;
        {
            std::unique_lock lock(mutex);
            std::optional<std::vector<PlayedRound>>& slot =
                slots[std::size_t(batch) % slots.size()];
            batchDone.wait(lock, [&slot] { return slot.has_value(); });
            rounds = std::move(*slot);
            slot.reset();
            taken = batch + 1;
        }
        slotFree.notify_all();
        return rounds;
    }

    // No batch is handed out or taken back any more.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopped = true;
        }
        slotFree.notify_all();
    }

  private:
    const int games;
    const int batchSize;
    std::mutex mutex;
    std::condition_variable slotFree;
    std::condition_variable batchDone;
    std::vector<std::optional<std::vector<PlayedRound>>> slots;
    int given = 0;  // batches handed out
    int taken = 0;  // batches taken back
    bool stopped = false;
};

SimRunner::SimRunner(const SimOptions& options, const DataLevel& level)
    : options(options), level(level) {}

std::uint64_t SimRunner::RoundSeed(std::uint64_t seed, std::uint64_t round) {
    return Mix(Mix(seed) + 0x9e3779b97f4a7c15ULL * (round + 1));
}

Define::Pieces SimRunner::OpenerOf(SimOpens opens, int round) {
    if (opens == SimOpens::o) return Define::Pieces::O;
    if (opens == SimOpens::x) return Define::Pieces::X;
    return round % 2 == 0 ? Define::Pieces::O : Define::Pieces::X;
}

int SimRunner::AvailableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, int(std::thread::hardware_concurrency()));
}

SimRunner::Outcome SimRunner::Run(const RoundSink& sink) {
    const auto start = std::chrono::steady_clock::now();
    // With lines to write, a round's lines are held until it is written (megabytes for a big
    // board at info), so batches are single rounds and four a thread may wait. Without, a
    // waiting round keeps only what the trace needs, and sixteen batches of a few dozen a thread
    // may wait: a thread the system holds back for a while stalls none of the others.
    const bool logs = eng::log::Threshold() != eng::log::Level::off;
    const int jobs = std::max(1, options.jobs);
    Batches batches(options.games, logs ? 1 : 32, (logs ? 4 : 16) * jobs);
    const int threadCount = std::min(jobs, batches.Count());
    std::vector<SimMatch::Summary> summaries(static_cast<std::size_t>(threadCount));
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(threadCount));
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back(
            [this, &batches, &summary = summaries[std::size_t(i)]] { summary = PlayOn(batches); });

    Outcome outcome;
    for (int batch = 0; batch < batches.Count() && outcome.stoppedRound < 0; ++batch) {
        std::vector<PlayedRound> rounds = batches.Next(batch);
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const int round = batches.First(batch) + int(i);
            if (!rounds[i].lines.empty()) {
                rounds[i].lines.WriteOut();
                eng::log::Flush();
            }
            if (!rounds[i].round.finished) {
                outcome.stoppedRound = round;
                break;
            }
            sink(round, rounds[i].round);
        }
    }
    batches.Stop();
    for (std::thread& thread : threads)
        thread.join();
    for (const SimMatch::Summary& summary : summaries)
        outcome.summary.Merge(summary);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

SimMatch::Summary SimRunner::PlayOn(Batches& batches) const {
    // Every line this thread writes is held: a round's for that round, the set-up's for round 0
    // (every thread's set-up writes the same lines, and a run shows them once, before its first
    // round, as a single-threaded run would), anything else for nobody.
    eng::log::HeldLines setUp, elsewhere;
    eng::log::HoldLinesOnThisThread(&setUp);
    const bool traced = !options.trace.empty();
    SimMatch::Summary summary;
    {
        eng::Scene scene;
        const auto present = std::make_shared<DataLevel>(level);
        GameContrl& ctrl = scene.CreateNode("GameContrl").AddComponent<GameContrl>();
        ctrl.StartFightGame(present);
        SimMatch match(*present, options.o);
        // The board service is made now, as the first round would make it first thing.
        DataBoard::Instance();
        eng::log::HoldLinesOnThisThread(&elsewhere);

        for (int batch; batches.Take(batch);) {
            std::vector<PlayedRound> played;
            played.reserve(std::size_t(batches.End(batch) - batches.First(batch)));
            for (int round = batches.First(batch); round < batches.End(batch); ++round) {
                eng::log::HeldLines lines = round == 0 ? std::move(setUp) : eng::log::HeldLines{};
                eng::log::HoldLinesOnThisThread(&lines);
                eng::random::Seed(RoundSeed(options.seed, std::uint64_t(round)));
                SimMatch::Round result = match.PlayRound(OpenerOf(options.opens, round));
                eng::log::HoldLinesOnThisThread(&elsewhere);
                elsewhere.clear();
                const bool stopped = !result.finished;
                if (!traced) {
                    // Only the trace reads them; the tally has been taken.
                    result.moves = {};
                    result.winList = {};
                }
                played.push_back({std::move(result), std::move(lines)});
                if (stopped) break;
            }
            batches.Put(batch, std::move(played));
        }
        summary = match.summary();
    }
    eng::log::HoldLinesOnThisThread(nullptr);
    return summary;
}
