#pragma once
// Window sizes as a player writes them ("540x960") and as a screen can hold them.
#include <string>
#include <string_view>

namespace eng {

struct WindowSize {
    // Parses "WxH" (each 100 to 16384). False with `error` set otherwise.
    static bool Parse(std::string_view text, int& width, int& height, std::string* error);
    // Shrinks `width` x `height`, keeping its shape, to the largest size that fits an area of
    // `areaWidth` x `areaHeight`; a size that fits is kept as it is.
    static void FitInside(int& width, int& height, int areaWidth, int areaHeight);
};

}  // namespace eng
