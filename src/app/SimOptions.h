#pragma once
// What one `kinrow sim` run plays: the level, the number of rounds, O's player, who opens, the
// seed, where the round trace goes and how many threads play.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "rules/Define.h"

// The player of side O in a simulated round; X is always the computer.
enum class SimOpponent { random, greedy, computer, advisor };
// Which side opens each round.
enum class SimOpens { o, x, alternate };

struct SimOptions {
    std::optional<int> levelId;  // a built-in level; without one, size, line and grade
    int size = 0;
    int line = 0;
    Define::LevelGrade grade = Define::LevelGrade::medium;
    int games = 100;
    SimOpponent o = SimOpponent::random;
    SimOpens opens = SimOpens::alternate;
    std::uint64_t seed = 0;
    std::string trace;  // empty: no trace file
    int jobs = 1;       // threads that play the rounds
    eng::log::Level logLevel = eng::log::Level::off;
};

const char* Name(SimOpponent value);
const char* Name(SimOpens value);
