/*
 * Holds the appearance settings in force and carries changes from other threads to the scene's.
 * Post stores them under the mutex and calls the waker; TakePosted collects them and hands the
 * settings to Set, which tells the listeners. The mutex covers only the posted data and the waker,
 * so the current settings and the listeners belong to the scene's thread.
 */
#include "engine/Appearance.h"

#include "engine/Log.h"

namespace eng {

std::string Appearance::Describe(const Settings& s) {
    return std::string(s.dark ? "dark" : "light") +
           (s.moreContrast ? ", higher contrast" : ", normal contrast") +
           (s.reducedMotion ? ", reduced motion" : ", full motion");
}

void Appearance::Set(const Settings& settings) {
    if (settings == current_) return;
    current_ = settings;
    // A listener may add or remove listeners: walk a copy.
    const auto listeners = listeners_;
    // A listener removed during this walk is still called this once; one added waits for the next
    // change.
    for (const auto& [id, listener] : listeners)
        if (listener) listener(current_);
}

void Appearance::Post(const Settings& settings, std::string logLine) {
    std::function<void()> waker;
    {
        std::lock_guard lock(mutex_);
        posted_ = settings;
        if (!logLine.empty()) postedLines_.push_back(std::move(logLine));
        // Copied under the lock but called after it is released, so a waker may call HasPosted or
        // Post without deadlocking.
        waker = waker_;
    }
    if (waker) waker();
}

bool Appearance::HasPosted() const {
    std::lock_guard lock(mutex_);
    return posted_.has_value();
}

void Appearance::TakePosted() {
    std::optional<Settings> taken;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the members, so each post is taken once, and the logging and the
        // listeners run without the lock.
        taken.swap(posted_);
        lines.swap(postedLines_);
    }
    for (const std::string& line : lines)
        log::Info(line);
    if (taken) Set(*taken);
}

void Appearance::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

int Appearance::Listen(std::function<void(const Settings&)> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void Appearance::Unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace eng
