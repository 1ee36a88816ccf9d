#pragma once
// Plays a simulator run's rounds on several threads and hands them back in round order on the
// calling thread. Each thread runs a world of its own: a scene with its controller, board model
// and computer, and a random stream that each round seeds afresh from the run's seed and its own
// number. What a run shows (the rounds, their trace, the tally, the log lines) therefore does
// not depend on how many threads play it.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/SimMatch.h"
#include "app/SimOptions.h"
#include "rules/DataLevel.h"
#include "rules/Define.h"

class SimRunner {
  public:
    // Called on the calling thread for every round, in round order from 0. Without a trace file in
    // the options, the rounds passed on carry neither their moves nor their winning line.
    using RoundSink = std::function<void(int round, const SimMatch::Round& played)>;

    struct Outcome {
        SimMatch::Summary summary;  // every round played, merged over the threads
        int stoppedRound = -1;      // the first round a player found no legal move in, or -1
        double seconds = 0.0;       // wall time from the first thread's start to the last's end
    };

    SimRunner(const SimOptions& options, const DataLevel& level);

    // Plays options.games rounds on options.jobs threads (fewer when there are fewer rounds) and
    // passes each to `sink` in order, with its log lines written just before. Stops at the first
    // round a player had no legal move in: that round is not passed on, nor any after it.
    Outcome Run(const RoundSink& sink);

    // The seed of round `round`'s random stream in a run seeded with `seed`: every bit of both
    // reaches every bit of the result, so neighbouring rounds and seeds share no stream.
    static std::uint64_t RoundSeed(std::uint64_t seed, std::uint64_t round);
    // Who opens round `round` (counted from 0).
    static Define::Pieces OpenerOf(SimOpens opens, int round);
    // The number of processors this process may run on (at least 1).
    static int AvailableProcessors();

  private:
    class Batches;
    // One thread's part: builds its world, plays the batches it takes, returns its tally.
    SimMatch::Summary PlayOn(Batches& batches) const;

    SimOptions options;
    DataLevel level;
};
