#pragma once
// Which font file the texts are set in: the first of Assets::FontCandidates that SDL_ttf opens
// and that holds the Latin letters. A file that is empty, unreadable or not a font is passed
// over for the next (the system's copy of DejaVu Sans, then other sans fonts), and the log says
// so once. Internal to the SDL backend.
#include <string>
#include <vector>

namespace eng::sdl {

class FontFile {
  public:
    struct Choice {
        std::string path;                  // empty when no candidate would do
        std::vector<std::string> refused;  // "FILE (why)" for each file passed over
    };

    // The font of the weight, chosen once a run (the first call logs what was passed over).
    static const Choice& For(bool bold);
    // The font of the weight, chosen afresh.
    static Choice Choose(bool bold);
    // The first usable file of `candidates`, for tests and for For.
    static Choice ChooseFrom(const std::vector<std::string>& candidates);
};

}  // namespace eng::sdl
