// Pictures laid unturned into a frame: every pixel the raster draws, scaled or one to one, equals
// a plain per-pixel reading of the same arithmetic (the pixel's centre mapped into the bitmap,
// its four texels weighted in 256ths across and then down, tinted, laid over the ground).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Blend.h"
#include "engine/render/ImageRaster.h"

namespace {
using eng::Color;
using eng::Vec2;
using eng::render::Bitmap;
using eng::render::Blend;
using eng::render::ImageRaster;
using eng::render::IntRect;
using eng::render::PixelTarget;
using eng::render::Placement;

constexpr int kWidth = 160, kHeight = 120;

unsigned Mul(unsigned v, unsigned k) {
    return (v * k + 127) / 255;
}

// A bitmap like the painter's: runs of nothing (the gaps between glyphs), runs of full coverage
// (the inside of strokes and opaque art) and soft edges; colour is premultiplied.
Bitmap MakeBitmap(bool mask, int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap b;
    b.width = b.fullWidth = width;
    b.height = b.fullHeight = height;
    const std::size_t n = std::size_t(width) * std::size_t(height);
    std::vector<unsigned> alpha(n);
    for (std::size_t i = 0; i < n;) {
        const std::size_t run = std::min<std::size_t>(n - i, 1 + random() % 24);
        const unsigned kind = i == 0 ? 1 : random() % 3;
        for (std::size_t k = 0; k < run; ++k, ++i)
            alpha[i] = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
    }
    if (mask) {
        b.mask.assign(alpha.begin(), alpha.end());
        return b;
    }
    b.colour.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned a = alpha[i];
        b.colour[i] = (a << 24) | (Mul(random() % 256, a) << 16) | (Mul(random() % 256, a) << 8) |
                      Mul(random() % 256, a);
    }
    return b;
}

// A ground of opaque pixels of every shade, so each blend meets many destination values.
std::vector<std::uint32_t> MakeGround() {
    std::mt19937 random(7);
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (std::uint32_t& p : pixels)
        p = 0xff000000u | (random() & 0xffffffu);
    return pixels;
}

// The texel (x, y), transparent outside the bitmap.
std::uint32_t Texel(const Bitmap& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
    const std::size_t i = std::size_t(y) * std::size_t(b.width) + std::size_t(x);
    return b.IsMask() ? b.mask[i] : b.colour[i];
}

// The first of the two texels a pixel reads along one axis, and the second's weight in 256ths.
struct Tap {
    int texel;
    unsigned weight;
};

// The pixel's centre in texels (whose centres are at +0.5), in 256ths, taken one texel further
// so that it is never negative where the pixel sees the bitmap.
Tap TapAt(int pixel, float pivot, float topLeft, float texelsPerPixel) {
    const float u = (float(pixel) + 0.5f - pivot - topLeft) * texelsPerPixel;
    const int fixed = int(std::floor((u + 0.5f) * 256.0f));
    return {(fixed >> 8) - 1, unsigned(fixed & 0xff)};
}

// Each 8-bit channel (from bit `shift`) of two texels weighted by 256 - w and w.
unsigned Lerp(std::uint32_t a, std::uint32_t b, unsigned w, int shift) {
    return (((a >> shift) & 0xff) * (256 - w) + ((b >> shift) & 0xff) * w) >> 8;
}

std::uint32_t Bilinear(const Bitmap& b, Tap u, Tap v) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16, 24}) {
        const unsigned top =
            Lerp(Texel(b, u.texel, v.texel), Texel(b, u.texel + 1, v.texel), u.weight, shift);
        const unsigned bottom = Lerp(Texel(b, u.texel, v.texel + 1),
                                     Texel(b, u.texel + 1, v.texel + 1), u.weight, shift);
        out |= ((top * (256 - v.weight) + bottom * v.weight) >> 8) << shift;
    }
    return out;
}

// `texel` (a coverage, or a premultiplied colour) tinted and laid over `ground`.
std::uint32_t Lay(const Bitmap& b, std::uint32_t ground, std::uint32_t texel, Color tint) {
    if (b.IsMask()) return texel ? Blend::Over(ground, tint, Mul(texel, tint.a)) : ground;
    if (!(texel >> 24)) return ground;
    const std::uint32_t tinted = (Mul(texel >> 24, tint.a) << 24) |
                                 (Mul(Mul((texel >> 16) & 0xff, tint.r), tint.a) << 16) |
                                 (Mul(Mul((texel >> 8) & 0xff, tint.g), tint.a) << 8) |
                                 Mul(Mul(texel & 0xff, tint.b), tint.a);
    return Blend::OverPremultiplied(ground, tinted);
}

// The whole frame as the raster should leave it: only pixels inside the clip and the placement's
// bounds change (a picture grown more than twice loses the outer part of its soft rim there).
std::vector<std::uint32_t> Reference(std::vector<std::uint32_t> pixels, const IntRect& clip,
                                     const Bitmap& b, const Placement& p, Color tint) {
    const bool oneToOne = ImageRaster::IsOneToOne(b, p);
    const int left = int(std::floor(p.pivot.x + p.topLeft.x + 0.5f));
    const int top = int(std::floor(p.pivot.y + p.topLeft.y + 0.5f));
    const IntRect area =
        clip.Intersect({0, 0, kWidth, kHeight}).Intersect(ImageRaster::Bounds(b, p));
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            std::uint32_t& pixel = pixels[std::size_t(y) * kWidth + std::size_t(x)];
            const std::uint32_t texel =
                oneToOne ? Texel(b, x - left, y - top)
                         : Bilinear(b, TapAt(x, p.pivot.x, p.topLeft.x, float(b.width) / p.size.x),
                                    TapAt(y, p.pivot.y, p.topLeft.y, float(b.height) / p.size.y));
            pixel = Lay(b, pixel, texel, tint);
        }
    return pixels;
}

struct Case {
    const char* name;
    bool mask;
    int width, height;  // the bitmap's texels
    float scale;        // drawn size over texels
    Vec2 pivot;
    Color tint;
    IntRect clip = {0, 0, kWidth, kHeight};
};

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kInk{250, 240, 230, 255};
constexpr Color kFadedInk{30, 200, 90, 97};
constexpr Color kWarm{255, 180, 40, 255};
constexpr Color kFadedWarm{200, 220, 120, 143};

const Case kCases[] = {
    {"text opening (0.96)", true, 131, 37, 0.96f, {80.3f, 60.7f}, kInk},
    {"text closing, faded", true, 131, 37, 0.9731f, {79.5f, 60.5f}, kFadedInk},
    {"text shrunk to half", true, 97, 41, 0.5f, {40.25f, 33.1f}, kInk},
    {"text grown 1.7 times", true, 61, 23, 1.7f, {80.6f, 60.2f}, kFadedInk},
    {"one-texel mask grown", true, 1, 1, 9.3f, {20.4f, 20.9f}, kInk},
    {"thin mask column", true, 2, 53, 1.13f, {150.2f, 50.6f}, kFadedInk},
    {"mask cut by the clip", true, 140, 90, 0.987f, {77.7f, 58.3f}, kInk, {13, 9, 101, 77}},
    {"mask past the frame's edges", true, 150, 70, 1.25f, {12.5f, 110.25f}, kFadedInk},
    {"art opening (0.96)", false, 117, 83, 0.96f, {80.45f, 60.05f}, kWhite},
    {"art tinted", false, 117, 83, 0.981f, {80.5f, 61.5f}, kWarm},
    {"art faded", false, 89, 67, 0.9993f, {70.1f, 50.9f}, kFadedWarm},
    {"art fading without a tint", false, 89, 67, 0.97f, {70.1f, 50.9f}, {255, 255, 255, 120}},
    {"art shrunk", false, 151, 113, 0.37f, {60.8f, 40.2f}, kWarm},
    {"art grown", false, 17, 11, 4.6f, {80.2f, 60.8f}, kFadedWarm},
    {"odd art cut by the clip", false, 75, 49, 1.031f, {64.6f, 70.4f}, kWhite, {40, 55, 97, 91}},
    {"art past the frame's edges", false, 120, 100, 1.4f, {150.3f, 5.6f}, kFadedWarm},
    {"text one to one at a fraction", true, 103, 29, 1.0f, {70.6f, 40.3f}, kFadedInk},
    {"art one to one, clipped", false, 77, 51, 1.0f, {60.4f, 60.6f}, kWarm, {30, 41, 90, 80}},
    {"art one to one, untinted", false, 77, 51, 1.0f, {60.5f, 59.5f}, kWhite},
};

TEST(ImageRasterTest, UnturnedPicturesMatchAPlainPerPixelReference) {
    unsigned seed = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Bitmap bitmap = MakeBitmap(c.mask, c.width, c.height, seed++);
        const Vec2 size{float(c.width) * c.scale, float(c.height) * c.scale};
        const Placement placement{c.pivot, {-size.x * 0.5f, -size.y * 0.5f}, size, 0.0f};
        const std::vector<std::uint32_t> ground = MakeGround();
        std::vector<std::uint32_t> pixels = ground;
        const std::vector<std::uint32_t> want =
            Reference(ground, c.clip, bitmap, placement, c.tint);
        ImageRaster::Draw({pixels.data(), kWidth, kHeight, kWidth}, c.clip, bitmap, placement,
                          c.tint);
        int wrong = 0, changed = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            changed += pixels[i] != ground[i];
            if (pixels[i] != want[i] && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << "): " << std::hex
                              << pixels[i] << " instead of " << want[i];
        }
        EXPECT_EQ(wrong, 0);
        // The case drew something (a placement off the frame would pass trivially).
        EXPECT_GT(changed, 0);
    }
}

}  // namespace
