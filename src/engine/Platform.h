#pragma once
// What the game asks of the desktop around it: moving to the background and opening a link.
// The SDL backend installs real hooks; without them (tests, headless) both are recorded and
// answered harmlessly.
#include <functional>
#include <string>

namespace eng {

class Platform {
  public:
    struct Hooks {
        std::function<void()> moveToBackground;               // minimise the window
        std::function<bool(const std::string& url)> openUrl;  // no shell involved
    };
    static void SetHooks(Hooks hooks);
    // Sends the application to the background (the window is minimised); it keeps running.
    static void MoveToBackground();
    // Opens `url` with the system's link opener; false when it could not.
    static bool OpenUrl(const std::string& url);

    // Counters for tests and automation.
    static int BackgroundRequests();
    static const std::string& LastOpenedUrl();
    static void ResetCounters();
};

}  // namespace eng
