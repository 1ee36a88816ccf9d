#pragma once
// Where the game's files are: the assets folder (art, sounds) and the font the texts are set in.
#include <filesystem>
#include <string>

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

    // A usable font file: "fonts/" in the assets folder first, then DejaVu Sans where Debian puts
    // it, then any other common sans font on the system. Empty, with `error` saying what was
    // searched, when there is none.
    static std::string FindFont(bool bold, std::string* error = nullptr);
};

}  // namespace eng
