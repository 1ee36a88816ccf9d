/*
 * Parses a typed window size and fits a size to a screen area. Both functions work only on their
 * arguments: Parse writes width and height only after the whole text has passed, and FitInside
 * changes them in place, first shrinking to the area and then growing to the minimum.
 */
#include "engine/WindowSize.h"

#include <algorithm>
#include <charconv>

namespace eng {

bool WindowSize::Parse(std::string_view text, int& width, int& height, std::string* error) {
    const std::size_t x = text.find_first_of("xX");
    auto number = [](std::string_view s, int& out) {
        // from_chars stops at the first character that is not part of a number, so the end must be
        // checked too: "540x960x2" fails because "960x2" leaves "x2" unread.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
    };
    int w = 0, h = 0;
    if (x == std::string_view::npos || !number(text.substr(0, x), w) ||
        !number(text.substr(x + 1), h) || w < 100 || h < 100 || w > 16384 || h > 16384) {
        if (error)
            *error = "window size '" + std::string(text) +
                     "' is not WIDTHxHEIGHT with each from 100 to 16384 (e.g. 720x1280)";
        return false;
    }
    width = w;
    height = h;
    return true;
}

void WindowSize::FitInside(int& width, int& height, int areaWidth, int areaHeight, int minWidth,
                           int minHeight) {
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return;
    // The minimums are brought within the area first, because std::clamp below needs its low bound
    // not to exceed its high one.
    minWidth = std::clamp(minWidth, 1, areaWidth);
    minHeight = std::clamp(minHeight, 1, areaHeight);
    if (width > areaWidth || height > areaHeight) {
        const double scale = std::min(double(areaWidth) / width, double(areaHeight) / height);
        width = std::max(1, std::min(areaWidth, int(width * scale)));
        height = std::max(1, std::min(areaHeight, int(height * scale)));
    }
    // Below the minimum: grown, keeping the shape, until both sides reach it; a side the area
    // cannot hold at that size is cut to the area.
    if (width < minWidth || height < minHeight) {
        // The larger ratio lifts both sides to their minimum. For 1000x2000 in 900x1000 with
        // minimum 540x720, shrinking gives 500x1000, the scale is 1.08, and 540x1080 is cut to
        // 540x1000.
        const double scale = std::max(double(minWidth) / width, double(minHeight) / height);
        width = std::clamp(int(width * scale + 0.5), minWidth, areaWidth);
        height = std::clamp(int(height * scale + 0.5), minHeight, areaHeight);
    }
}

}  // namespace eng
