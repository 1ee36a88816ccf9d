#pragma once
// The game's one source of randomness: uniform integers from a seedable generator, so a run with
// a fixed seed (tests, --seed, the simulator) repeats exactly. Each thread has a generator of its
// own, seeded separately.
#include <cstdint>

namespace eng::random {

// Restarts the calling thread's generator from `seed`.
void Seed(std::uint64_t seed);
// A uniform integer in [lo, hi], both ends included; lo when hi < lo.
int Range(int lo, int hi);
// How many draws have been made since the last Seed; lets tests count a turn's draws.
std::uint64_t DrawCount();

}  // namespace eng::random
