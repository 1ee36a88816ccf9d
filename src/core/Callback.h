#pragma once
// A callable with one target and no result: Callback<> carries a dialog's continuation when
// showing or closing has finished; Callback<T> carries a click from a small view to its owner.
// Calling an empty callback does nothing.
#include <functional>
#include <utility>

template <class... Args>
class Callback {
  public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Callback>)Callback(F&& target)
        : target_(std::forward<F>(target)) {}

    void operator()(Args... args) const {
        if (target_) target_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return bool(target_); }

  private:
    std::function<void(Args...)> target_;
};
