/*
 * Works out waits and scene-time steps from two stored times, both in seconds of the steady clock:
 * the last step and the moment the next frame is due. Stepped moves both on; the other methods
 * leave them alone.
 */
#include "engine/backend/sdl/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng::sdl {

double FrameClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int FrameClock::MillisecondsToNextFrame(double now) const {
    // Rounded up, so that 0.2 ms left gives a wait of 1 ms and not a run of zero waits.
    return std::max(0, int(std::ceil((nextFrameAt_ - now) * 1000.0)));
}

double FrameClock::RunningStep(double now) const {
    // A gap over the limit counts as one plain frame, not as the limit: 0.08 s steps 0.08 s, but
    // 0.3 s steps one frame.
    if (lastStep_ < 0.0 || now - lastStep_ > kLongestStep) return kFrameSeconds;
    return std::clamp(now - lastStep_, 0.0, kLongestStep);
}

int FrameClock::MillisecondsUntilIdleWake(double now, double wakeIn) const {
    return std::max(0, int(std::ceil((lastStep_ + wakeIn - now) * 1000.0)));
}

double FrameClock::IdleSkip(double now, double wakeIn) const {
    if (lastStep_ < 0.0) return 0.0;
    double skip = now - lastStep_;
    // A wake a hair early still reaches the due time: 0.4997 s after the last step with `wakeIn`
    // 0.5, the skip is taken from 0.5. One frame is then left for the step that follows.
    if (IdleWakeDue(now, wakeIn)) skip = std::max(skip, wakeIn);
    return std::max(0.0, skip - kFrameSeconds);
}

void FrameClock::Stepped(double now) {
    lastStep_ = now;
    nextFrameAt_ =
        now - nextFrameAt_ < kFrameSeconds ? nextFrameAt_ + kFrameSeconds : now + kFrameSeconds;
}

}  // namespace eng::sdl
