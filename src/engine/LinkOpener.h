#pragma once
// The desktop's link opener (xdg-open), run as a child process with no shell between: the link
// reaches it as one argument, whatever it holds, and its output is discarded so it cannot mix
// with the game's.
#include <string>

namespace eng {

class LinkOpener {
  public:
    static constexpr const char* kProgram = "xdg-open";

    // Runs `program url` (found on PATH) and waits for it; true when it ran and exited with 0,
    // which is how the opener says a handler took the link.
    static bool Run(const std::string& program, const std::string& url);
};

}  // namespace eng
