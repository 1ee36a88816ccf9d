#pragma once
// The window loop's wall clock and how scene time follows it. While frames run, each step is
// the wall time since the last one (at most kLongestStep, so a stalled frame does not throw
// animations far ahead), at a steady 60 Hz cadence. While the loop sleeps, scene time goes on
// with the wall clock, so a routine due in 0.5 s of scene time resumes 0.5 s of wall time later.
#include "engine/EngineDefaults.h"

namespace eng::sdl {

class FrameClock {
  public:
    static constexpr double kFrameSeconds = eng::kFrameSeconds;
    static constexpr double kLongestStep = 0.1;

    // Seconds of the steady clock.
    double Now() const;

    int MillisecondsToNextFrame(double now) const;
    bool FrameDue(double now) const { return now + kEarly >= nextFrameAt_; }
    // The step of a frame in a run of frames.
    double RunningStep(double now) const;

    // Sleep until `wakeIn` seconds of scene time after the last frame have passed.
    int MillisecondsUntilIdleWake(double now, double wakeIn) const;
    bool IdleWakeDue(double now, double wakeIn) const {
        return wakeIn >= 0.0 && now + kEarly >= lastStep_ + wakeIn;
    }
    // Scene time to move on before the one-frame step that ends an idle spell; at least up to
    // a routine's due time when the loop woke for it (`wakeIn` < 0: none).
    double IdleSkip(double now, double wakeIn) const;

    // Records a frame stepped at `now`. Frames keep a steady cadence: a frame that woke a
    // little late does not delay the next one; after a longer gap (an idle spell, a stall) the
    // cadence starts again from now.
    void Stepped(double now);

  private:
    static constexpr double kEarly = 0.0005;  // a wake-up a hair early still counts
    double lastStep_ = -1.0;
    double nextFrameAt_ = 0.0;
};

}  // namespace eng::sdl
