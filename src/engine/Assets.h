#pragma once
// Where the game's files are: the assets folder (art, sounds) and the font the texts are set in.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class Assets {
  public:
    // The folder that asset paths ("art/o.svg", "sounds/place.wav") are relative to.
    static void SetRoot(std::string root);
    static const std::string& Root();
    // The full path of an asset; an absolute path is returned unchanged.
    static std::string Resolve(const std::string& relative);

    // The running program's own file, symlinks resolved (from /proc/self/exe); empty when the
    // system does not say.
    static std::filesystem::path ExecutablePath();

    // A font file: "fonts/" in the assets folder first, then DejaVu Sans where Debian puts it,
    // then any other common sans font on the system. Empty, with `error` saying what was
    // searched, when there is none.
    static std::string FindFont(bool bold, std::string* error = nullptr);
    // The font files of the weight FindFont would consider, in its order, each once: without
    // `search`, only the two places looked in first (the assets folder, Debian's path); with
    // it, also what a walk of the system's font folders finds, to fall back on.
    static std::vector<std::string> FontCandidates(bool bold, bool search = true);
    // What FindFont searches, for a message saying that nothing there would do.
    static std::string FontSearchDescription(bool bold);
};

}  // namespace eng
