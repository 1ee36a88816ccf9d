#pragma once
// Deferred routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   eng::Routine Blink(...) { co_await eng::WaitSeconds{0.5}; ...; co_await eng::WaitEndOfFrame{};
//   } component.StartRoutine(Blink(...));
//
// A routine runs synchronously up to its first wait when started. A WaitSeconds ends in the first
// routine phase (after the frame's ticks) whose frame time has reached the wait's end; a
// WaitEndOfFrame ends in the end-of-frame phase of the frame it was awaited in (the next frame's
// when awaited during that phase). Deactivating or destroying the owner's node ends the routine;
// a routine may end itself that way, the frame is then freed once it suspends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

struct WaitSeconds {
    double seconds = 0.0;
};
struct WaitEndOfFrame {};

class Routine {
  public:
    enum class WaitKind { none, seconds, endOfFrame };

    struct promise_type {
        WaitKind wait = WaitKind::none;
        double waitSeconds = 0.0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) {
            wait = WaitKind::seconds;
            waitSeconds = w.seconds;
            return {};
        }
        Awaiter await_transform(WaitEndOfFrame) {
            wait = WaitKind::endOfFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Names a started routine so that its owner can stop it; 0 is no routine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace eng
