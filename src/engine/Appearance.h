#pragma once
// How the player's desktop asks programs to look and move: a dark or light style, higher
// contrast, reduced motion. The backend feeds it (from the desktop's settings, or the
// environment's overrides), from any thread; the scene takes a posted change at the start of its
// next frame, on its own thread, and tells the listeners then. Nothing of it is stored.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Appearance {
  public:
    struct Settings {
        bool dark = false;
        bool moreContrast = false;
        bool reducedMotion = false;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    // A short description for the log: "dark, higher contrast, reduced motion".
    static std::string Describe(const Settings& settings);

    const Settings& Current() const { return current_; }
    // Makes `settings` current now, on the scene's thread; listeners hear of a change.
    void Set(const Settings& settings);

    // Hands `settings` to the scene from any thread: taken by TakePosted (the next frame), the
    // last one posted winning; `logLine`, when given, is logged then, on the scene's thread.
    // Wakes the frame loop through the waker, if one is set.
    void Post(const Settings& settings, std::string logLine = {});
    // Whether a posted change waits for the next frame.
    bool HasPosted() const;
    // Logs the posted lines and makes the last posted settings current (the scene calls it as a
    // frame begins).
    void TakePosted();
    // What wakes a sleeping frame loop (safe from any thread); empty: nothing to wake.
    void SetWaker(std::function<void()> waker);

    // Calls `listener` with the new settings at every change; returns its id.
    int Listen(std::function<void(const Settings&)> listener);
    void Unlisten(int id);

  private:
    Settings current_;
    std::vector<std::pair<int, std::function<void(const Settings&)>>> listeners_;
    int nextId_ = 1;
    mutable std::mutex mutex_;
    std::optional<Settings> posted_;
    std::vector<std::string> postedLines_;
    std::function<void()> waker_;
};

}  // namespace eng
