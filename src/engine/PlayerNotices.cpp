#include "engine/PlayerNotices.h"

namespace eng {

void PlayerNotices::Post(std::string text) {
    std::function<void()> waker;
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(text));
        waker = waker_;
    }
    // Outside the lock: the waker may take locks of its own (SDL's event queue).
    if (waker) waker();
}

bool PlayerNotices::HasPosted() const {
    std::lock_guard lock(mutex_);
    return !posted_.empty();
}

std::vector<std::string> PlayerNotices::TakePosted() {
    std::vector<std::string> taken;
    std::lock_guard lock(mutex_);
    taken.swap(posted_);
    return taken;
}

void PlayerNotices::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

}  // namespace eng
