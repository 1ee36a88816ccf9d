#pragma once
// The desktop's link opener (xdg-open), run as a child process with no shell between: the link
// reaches it as one argument, whatever it holds, and its output is discarded so it cannot mix
// with the game's. Every opener still running when the program ends is stopped and reaped, so
// none is left behind without its parent.
#include <string>

namespace eng {

class LinkOpener {
  public:
    static constexpr const char* kProgram = "xdg-open";
    // How long an opener still running at the end is given to stop before it is killed.
    static constexpr int kStopGraceMs = 300;

    // Runs `program url` (found on PATH) and waits for it; true when it ran and exited with 0,
    // which is how the opener says a handler took the link. Otherwise `why` tells what happened
    // ("xdg-open was not found", "xdg-open ended with exit code 4").
    static bool Run(const std::string& program, const std::string& url, std::string& why);
    // Stops every opener still running (a terminate, then after kStopGraceMs a kill) and returns
    // once each is reaped. Openers started afterwards run as before.
    static void StopAll();
};

}  // namespace eng
