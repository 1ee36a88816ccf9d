/*
 * Holds started coroutines in start order and drives each one from suspension to suspension. Start
 * and RunPhase both go through Advance, which resumes the handle and then either finishes the
 * entry or records the time and phase its new wait counts from. Ended entries stay in the list,
 * marked done, until Compact or DestroyAll removes them, so RunPhase can walk by index while
 * routines start and stop others.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

namespace eng {
namespace {
// Frame times accumulate in floating point; a wait that ends "at" a frame's time must not miss
// it by a rounding error.
constexpr double kTimeSlack = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

// Each entry has its own heap allocation, so `e` stays valid when the routine starts others during
// Advance and entries_ reallocates. The returned id may already name a finished routine.
RoutineId RoutineScheduler::Start(const Component& owner, Routine routine, double now) {
    auto entry = std::make_unique<Entry>();
    entry->handle = routine.Release();
    entry->owner = &owner;
    entry->id = nextId_++;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Advance(e, now);
    return RoutineId{e.id};
}

void RoutineScheduler::Advance(Entry& entry, double now) {
    activity_ = true;
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    // done is already set if the routine stopped itself during resume(). This second Finish then
    // finds running false and frees the frame.
    if (entry.done || entry.handle.done()) {
        Finish(entry);
        return;
    }
    // A 0.5 second wait begun at 2.0 gives 2.5. For an end-of-frame wait the value is meaningless,
    // and the wait kind is tested before it is read.
    entry.resumeAt = now + entry.handle.promise().waitSeconds;
    entry.awaitedPhase = phase_;
}

void RoutineScheduler::Finish(Entry& entry) {
    activity_ = true;
    entry.done = true;
    // A routine that ends itself (its owner deactivated from inside it) is destroyed once it
    // has returned to the scheduler, never while it runs.
    if (!entry.running && entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : entries_)
        if (entry->id == id.value && !entry->done) Finish(*entry);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (auto& entry : entries_)
        if (entry->owner == &owner && !entry->done) Finish(*entry);
}

void RoutineScheduler::DestroyAll() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
    entries_.clear();
}

void RoutineScheduler::RunPhase(Routine::WaitKind kind, double now) {
    const std::uint64_t phase = ++phase_;
    // Routines started during this phase wait for a later one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        // done must be tested before promise() is touched, since Finish may have emptied the
        // handle.
        if (entry.done || entry.running || entry.awaitedPhase == phase) continue;
        if (entry.handle.promise().wait != kind) continue;
        // With resumeAt 1.0 and an accumulated time of 0.99999999, the slack lifts the sum to
        // 1.00000009 and the routine resumes.
        if (kind == Routine::WaitKind::seconds && now + kTimeSlack < entry.resumeAt) continue;
        Advance(entry, now);
    }
}

void RoutineScheduler::Compact() {
    // A done entry that is still running stays, because Advance holds a reference to it further up
    // the stack.
    std::erase_if(entries_, [](auto& e) { return e->done && !e->running; });
}

std::size_t RoutineScheduler::PendingCount() const {
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->done; }));
}

bool RoutineScheduler::WantsNextFrame(double now) const {
    for (const auto& entry : entries_) {
        if (!Waiting(*entry)) continue;
        if (entry->handle.promise().wait != Routine::WaitKind::seconds) return true;
        if (now + kTimeSlack >= entry->resumeAt) return true;
    }
    return false;
}

double RoutineScheduler::NextWakeIn(double now) const {
    // Negative means nothing found yet. At now 2.0, waits ending at 3.0 and 2.5 give 1.0, then
    // 0.5.
    double earliest = -1.0;
    for (const auto& entry : entries_) {
        if (!Waiting(*entry)) continue;
        if (entry->handle.promise().wait != Routine::WaitKind::seconds) return 0.0;
        const double in = std::max(0.0, entry->resumeAt - now);
        if (earliest < 0.0 || in < earliest) earliest = in;
    }
    return earliest;
}

}  // namespace eng
