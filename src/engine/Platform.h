#pragma once
// What the game asks of the desktop around it: moving to the background and opening a link.
// The SDL backend installs real hooks; without them (tests, headless) both are answered
// harmlessly.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Platform {
  public:
    struct Hooks {
        std::function<void()> moveToBackground;  // minimise the window
        // Hands a link to the system's link opener and waits for its answer: true when a handler
        // took it, else false with `why` set. Called on a worker thread, never on the frame's. No
        // shell is involved.
        std::function<bool(const std::string& url, std::string& why)> openUrl;
    };
    static void SetHooks(Hooks hooks);
    // Sends the application to the background (the window is minimised); it keeps running.
    static void MoveToBackground();

    // Called with the link a handler took, or the empty text when none did; `why` then tells
    // what the last offer came to.
    using LinkAnswer = std::function<void(const std::string& taken, const std::string& why)>;
    // Offers `urls` in order to the link opener until a handler takes one, on a worker thread, so
    // the caller never waits while a handler starts; `answer` then runs on that thread (at once
    // on the caller's when no opener is installed). Answers that come after EndOpeners are
    // dropped.
    static void OpenFirstUrl(std::vector<std::string> urls, LinkAnswer answer);
    // Waits until every link offered so far has its answer; for tests and automation.
    static void WaitForOpeners();
    // From now on, openers still running answer nobody: the program is ending, and what their
    // answers would use (the log) is going away. Openers still running are stopped and reaped
    // (briefly waited for), so none outlives the program.
    static void EndOpeners();

    // Told of every request, hooks or not; none in the game (tests install one to see what
    // was asked of the desktop).
    struct Observer {
        std::function<void()> movedToBackground;
        std::function<void(const std::vector<std::string>& urls)> offeredUrls;
    };
    static void SetObserver(Observer observer);
};

}  // namespace eng
