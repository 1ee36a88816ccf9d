#pragma once
// A 32-bit frame buffer the engine draws into itself (0xAARRGGBB words, alpha kept at 255), and
// the integer pixel rectangles that clip and track what was drawn. No library types: the same
// pixels go to a window, a texture or a screenshot.
#include <algorithm>
#include <cstdint>

namespace eng::render {

// A half-open pixel rectangle [x0, x1) x [y0, y1).
struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    IntRect Intersect(const IntRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    IntRect Union(const IntRect& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool Contains(const IntRect& o) const {
        return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // pixels from one row to the next

    std::uint32_t* Row(int y) const { return pixels + std::ptrdiff_t(y) * stride; }
    IntRect Bounds() const { return {0, 0, width, height}; }
};

}  // namespace eng::render
