#pragma once
// The pixel arithmetic every drawing routine shares: a colour laid over a pixel with an 8-bit
// weight, for one pixel or a whole span. Both give the same result for the same inputs, so a
// pixel comes out the same whichever routine drew it.
#include <algorithm>
#include <cstdint>

#include "engine/Geometry.h"

namespace eng::render {

class Blend {
  public:
    static std::uint32_t Opaque(Color c) {
        return 0xff000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    }
    // The weight a span routine multiplies by: 0..255 mapped onto 0..256, so 255 replaces.
    static unsigned Weight(unsigned alpha) { return alpha + (alpha >> 7); }

    // `c` over `dst` with `alpha` (0..255); the result stays opaque.
    static std::uint32_t Over(std::uint32_t dst, Color c, unsigned alpha) {
        const unsigned w = Weight(alpha), keep = 256 - w;
        const unsigned b = ((dst & 0xff) * keep + c.b * w) >> 8;
        const unsigned g = (((dst >> 8) & 0xff) * keep + c.g * w) >> 8;
        const unsigned r = (((dst >> 16) & 0xff) * keep + c.r * w) >> 8;
        return 0xff000000u | (r << 16) | (g << 8) | b;
    }
    // A premultiplied source pixel (0xAARRGGBB) over `dst`.
    static std::uint32_t OverPremultiplied(std::uint32_t dst, std::uint32_t src) {
        const unsigned keep = 256 - Weight(src >> 24);
        const unsigned b = std::min(255u, (src & 0xff) + (((dst & 0xff) * keep) >> 8));
        const unsigned g =
            std::min(255u, ((src >> 8) & 0xff) + ((((dst >> 8) & 0xff) * keep) >> 8));
        const unsigned r =
            std::min(255u, ((src >> 16) & 0xff) + ((((dst >> 16) & 0xff) * keep) >> 8));
        return 0xff000000u | (r << 16) | (g << 8) | b;
    }

    // Sets `count` pixels from `row` (none when `count` <= 0) to `pixel`.
    static void Fill(std::uint32_t* row, int count, std::uint32_t pixel);
    // Copies `count` pixels from `from` to `row` past the caches, straight to memory: the old
    // pixels of `row` are not read first, and the copy does not push out what is cached.
    static void StreamCopy(std::uint32_t* row, const std::uint32_t* from, int count);
    // Lays `c` with `alpha` over `count` pixels from `row`; 255 fills.
    static void Span(std::uint32_t* row, int count, Color c, unsigned alpha);
    // The same over the pixels of `from`, written to `row` (which may be `from`).
    static void SpanFrom(std::uint32_t* row, const std::uint32_t* from, int count, Color c,
                         unsigned alpha);
};

}  // namespace eng::render
