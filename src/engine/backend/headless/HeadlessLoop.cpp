/*
 * Steps the scene by a fixed frame time, counting either frames or the scene's own clock.
 */
#include "engine/backend/headless/HeadlessLoop.h"

#include "engine/Scene.h"

namespace eng {

void HeadlessLoop::RunFrames(std::uint64_t frames, const std::function<void()>& draw) {
    for (std::uint64_t i = 0; i < frames; ++i)
        scene_.Step(kFrameSeconds, draw);
}

void HeadlessLoop::RunFor(double seconds, const std::function<void()>& draw) {
    // The nanosecond taken off keeps rounding in the summed time from costing an extra frame.
    const double end = scene_.Time() + seconds - 1e-9;
    while (scene_.Time() < end)
        scene_.Step(kFrameSeconds, draw);
}

}  // namespace eng
