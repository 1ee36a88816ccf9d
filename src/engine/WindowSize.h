#pragma once
// Window sizes as a player writes them ("540x960") and as a screen can hold them.
#include <string>
#include <string_view>

namespace eng {

struct WindowSize {
    // Parses "WxH" (each 100 to 16384). False with `error` set otherwise.
    static bool Parse(std::string_view text, int& width, int& height, std::string* error);
    // The smallest window the game opens or lets the player make: every screen stays legible in
    // it (texts of 14 pixels and more, controls of 32 and more).
    static constexpr int kMinWidth = 540;
    static constexpr int kMinHeight = 720;

    // Shrinks `width` x `height`, keeping its shape, to the largest size that fits an area of
    // `areaWidth` x `areaHeight`; a size that fits is kept as it is. The result is never below
    // `minWidth` x `minHeight` (as far as the area holds them): a shape too narrow or too flat for
    // both is given the minimum on its short side and as much of its shape as the area allows.
    static void FitInside(int& width, int& height, int areaWidth, int areaHeight, int minWidth = 0,
                          int minHeight = 0);
};

}  // namespace eng
