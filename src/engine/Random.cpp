#include "engine/Random.h"

#include <random>

namespace eng::random {
namespace {
struct State {
    std::mt19937_64 engine{0x6b696e726f77ULL};
    std::uint64_t draws = 0;
};
// One generator per thread: the simulator's threads each draw from a stream of their own.
State& S() {
    thread_local State state;
    return state;
}
}  // namespace

void Seed(std::uint64_t seed) {
    S().engine.seed(seed);
    S().draws = 0;
}

int Range(int lo, int hi) {
    State& s = S();
    ++s.draws;
    if (hi <= lo) return lo;
    // Rejection sampling keeps the draw uniform and identical on every standard library.
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do {
        x = s.engine();
    } while (x >= limit);
    return int(std::int64_t(lo) + std::int64_t(x % span));
}

std::uint64_t DrawCount() {
    return S().draws;
}

}  // namespace eng::random
