#pragma once
// Whether the game's files decode, told through the same decoders that draw and play them, for
// the checks made at start. Free of SDL's headers, so the program's start-up can use it.
#include <string>

namespace eng::sdl {

class AssetCheck {
  public:
    // The art file at `path` decodes and shows something; false with the reason.
    static bool Art(const std::string& path, std::string* error);
    // The sound file at `path` decodes; false with the reason.
    static bool Sound(const std::string& path, std::string* error);
};

}  // namespace eng::sdl
