#pragma once
// The routines of one scene: started by their owner component, resumed by the frame loop when
// their wait is over, ended by their owner (stop, deactivation, destruction) or by finishing.
// A WaitSeconds ends in the first routine phase whose frame time has reached its end; a
// WaitEndOfFrame in the end-of-frame phase of the frame it was awaited in (the next frame's when
// awaited during that phase).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace eng {

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs `routine` up to its first wait at scene time `now`; it belongs to `owner`.
    RoutineId Start(const Component& owner, Routine routine, double now);
    void Stop(RoutineId id);
    void StopAllOf(const Component& owner);
    // Ends every routine without resuming it (the scene's teardown).
    void DestroyAll();

    // One routine phase of a frame at scene time `now`: resumes the routines of that wait kind
    // whose wait is over, in the order they were started.
    void RunPhase(Routine::WaitKind kind, double now);
    // Forgets the routines that have ended.
    void Compact();

    std::size_t PendingCount() const;
    // True when a routine must run in the next frame: one waits for the end of a frame, or a
    // WaitSeconds is due at `now`.
    bool WantsNextFrame(double now) const;
    // Seconds from `now` until the earliest WaitSeconds is due (0 when one is due), or a
    // negative value when none is waiting.
    double NextWakeIn(double now) const;
    // Whether a routine started, resumed or ended since ClearActivity.
    bool HadActivity() const { return activity_; }
    void ClearActivity() { activity_ = false; }

  private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::uint64_t id = 0;
        double resumeAt = 0.0;
        std::uint64_t awaitedPhase = 0;
        bool running = false;
        bool done = false;
    };

    void Advance(Entry& entry, double now);
    void Finish(Entry& entry);
    bool Waiting(const Entry& entry) const { return !entry.done && entry.handle; }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t phase_ = 1;
    bool activity_ = false;
};

}  // namespace eng
