// The painter's shapes against a reference: the same outline sampled 4 x 4 times in each pixel
// and averaged. Edges must be smooth (no stair steps), the parts of a shape must meet without
// seams, and no pixel may stray from the reference by more than the reference's own coarseness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/Blend.h"
#include "engine/render/ImageRaster.h"
#include "engine/render/ShapeRaster.h"

namespace {
using eng::Color;
using eng::Vec2;
using eng::render::Blend;
using eng::render::IntRect;
using eng::render::PixelTarget;
using eng::render::RoundedBox;
using eng::render::ShapeRaster;

constexpr int kSize = 96;
constexpr Color kGround{20, 30, 40, 255};
constexpr Color kInk{250, 240, 230, 255};

// Whether the point lies inside the rounded box (a plain reading of its outline).
bool Inside(const RoundedBox& b, float x, float y) {
    const float dx = x - b.centre.x, dy = y - b.centre.y;
    const float c = std::cos(b.angle), s = std::sin(b.angle);
    const float lx = std::abs(dx * c + dy * s), ly = std::abs(-dx * s + dy * c);
    if (lx > b.half.x || ly > b.half.y) return false;
    const float r = std::min(b.radius, std::min(b.half.x, b.half.y));
    const float qx = lx - (b.half.x - r), qy = ly - (b.half.y - r);
    return qx <= 0 || qy <= 0 || qx * qx + qy * qy <= r * r;
}

// The share of pixel (x, y) inside, from n x n samples; a ring is the box less its inset.
float Reference(const RoundedBox& b, float ring, int x, int y, int n = 4) {
    RoundedBox hole = b;
    hole.half = {b.half.x - ring, b.half.y - ring};
    hole.radius = std::max(0.0f, b.radius - ring);
    int in = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float sx = float(x) + (float(i) + 0.5f) / float(n);
            const float sy = float(y) + (float(j) + 0.5f) / float(n);
            if (Inside(b, sx, sy) && !(ring > 0 && Inside(hole, sx, sy))) ++in;
        }
    return float(in) / float(n * n);
}

struct Picture {
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(kSize * kSize, Blend::Opaque(kGround));
    PixelTarget Target() { return {pixels.data(), kSize, kSize, kSize}; }
    // 0 for the ground, 1 for the ink, from the red channel.
    float Share(int x, int y) const {
        const float red = float((pixels[std::size_t(y * kSize + x)] >> 16) & 0xff);
        return (red - kGround.r) / float(kInk.r - kGround.r);
    }
};

struct Case {
    const char* name;
    RoundedBox box;
    float ring;  // 0: filled
};

float Degrees(float d) {
    return d * std::numbers::pi_v<float> / 180.0f;
}

const Case kCases[] = {
    {"box on whole pixels", {{48, 48}, {30, 20}, 0, 0}, 0},
    {"box on fractions", {{48.3f, 47.6f}, {30.35f, 20.2f}, 0, 0}, 0},
    {"rounded box", {{48.25f, 48.5f}, {40, 30}, 14, 0}, 0},
    {"pill", {{48.1f, 48.4f}, {40, 12.3f}, 12.3f, 0}, 0},
    {"small corners", {{48.5f, 48.5f}, {35, 25}, 2.5f, 0}, 0},
    {"line's bar at 30 degrees", {{48.2f, 48.7f}, {42, 5}, 5, Degrees(30)}, 0},
    {"line's bar on the diagonal", {{48, 48}, {40, 4}, 4, Degrees(-45.0456f)}, 0},
    {"line's bar nearly level", {{48, 48.3f}, {44, 4}, 4, Degrees(-0.0456f)}, 0},
    {"square box turned", {{48.4f, 47.9f}, {25, 18}, 0, Degrees(20)}, 0},
    {"focus ring", {{48.3f, 48.6f}, {40, 28}, 10, 0}, 4},
    {"thin turned ring", {{48, 48}, {38, 26}, 8, Degrees(10)}, 1.5f},
};

TEST(ShapeRasterTest, EdgesMatchAFourTimesSupersampledReference) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        const IntRect all{0, 0, kSize, kSize};
        if (c.ring > 0)
            ShapeRaster::Ring(picture.Target(), all, c.box, c.ring, kInk);
        else
            ShapeRaster::Fill(picture.Target(), all, c.box, kInk);
        float worst = 0, total = 0;
        int edgePixels = 0, partial = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float want = Reference(c.box, c.ring, x, y), got = picture.Share(x, y);
                worst = std::max(worst, std::abs(want - got));
                if (want > 0 && want < 1) {
                    ++edgePixels;
                    // Along the outline, on average, close to a much finer sampling.
                    total += std::abs(Reference(c.box, c.ring, x, y, 16) - got);
                }
                if (got > 0.02f && got < 0.98f) ++partial;
            }
        // Every pixel, the solid inside and the ground outside included, within the 4 x 4
        // reference's own coarseness (an eighth of a pixel on a straight edge): a seam or a stair
        // step would be off by a half or more.
        EXPECT_LE(worst, 0.15f);
        EXPECT_LE(total / float(std::max(1, edgePixels)), 0.03f);
        // Smooth edges: the pixels the outline crosses are blended, not all or nothing.
        EXPECT_GE(partial, edgePixels / 2);
    }
}

TEST(ShapeRasterTest, ClippedDrawingsMatchTheWholeDrawing) {
    // A shape drawn in four clipped pieces equals the shape drawn at once, pixel for pixel: the
    // painter redraws parts of a frame and they must fit seamlessly.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture whole, pieces;
        const IntRect all{0, 0, kSize, kSize};
        const IntRect parts[4] = {
            {0, 0, 37, 51}, {37, 0, kSize, 51}, {0, 51, 37, kSize}, {37, 51, kSize, kSize}};
        for (int k = -1; k < 4; ++k) {
            Picture& p = k < 0 ? whole : pieces;
            const IntRect clip = k < 0 ? all : parts[k];
            if (c.ring > 0)
                ShapeRaster::Ring(p.Target(), clip, c.box, c.ring, kInk);
            else
                ShapeRaster::Fill(p.Target(), clip, c.box, kInk);
        }
        EXPECT_EQ(whole.pixels, pieces.pixels);
    }
}

TEST(ShapeRasterTest, TranslucentFillBlendsWithWhatIsBeneath) {
    Picture picture;
    const Color dim{28, 36, 48, 140};
    ShapeRaster::Fill(picture.Target(), {0, 0, kSize, kSize}, {{48, 48}, {60, 60}, 0, 0}, dim);
    const std::uint32_t p = picture.pixels[48 * kSize + 48];
    // 140 of 255 of the dim colour over the ground, to within one step.
    EXPECT_NEAR(double((p >> 16) & 0xff), 20 + (28 - 20) * 140.0 / 255.0, 1.0);
    EXPECT_NEAR(double(p & 0xff), 40 + (48 - 40) * 140.0 / 255.0, 1.0);
    EXPECT_EQ(p >> 24, 0xffu);
    // The span routine and the single pixel one agree on every weight.
    for (unsigned a = 0; a <= 255; ++a) {
        std::uint32_t row[9];
        std::fill(std::begin(row), std::end(row), 0xff123456u);
        Blend::Span(row, 9, {200, 100, 7, 255}, a);
        for (std::uint32_t v : row)
            ASSERT_EQ(v, Blend::Over(0xff123456u, {200, 100, 7, 255}, a)) << a;
    }
}

TEST(ShapeRasterTest, FillsAndStreamedCopiesTouchExactlyTheirPixelsAtAnyAlignment) {
    // The vector routines begin with single pixels up to an aligned address and end with the
    // pixels after the last whole vector: every start and length around those edges.
    std::vector<std::uint32_t> source(64);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    for (int start = 0; start < 8; ++start)
        for (int count = 0; count <= 40; ++count) {
            SCOPED_TRACE(::testing::Message() << "start " << start << ", count " << count);
            std::vector<std::uint32_t> filled(64, 7u), copied(64, 7u);
            Blend::Fill(filled.data() + start, count, 0xffabcdefu);
            Blend::StreamCopy(copied.data() + start, source.data() + start, count);
            for (int i = 0; i < 64; ++i) {
                const bool inside = i >= start && i < start + count;
                ASSERT_EQ(filled[std::size_t(i)], inside ? 0xffabcdefu : 7u) << i;
                ASSERT_EQ(copied[std::size_t(i)], inside ? source[std::size_t(i)] : 7u) << i;
            }
        }
}

TEST(ImageRasterTest, UnscaledPicturesLandOnWholePixelsAndScaledOnesKeepTheirArea) {
    eng::render::Bitmap mask;
    mask.width = 10;
    mask.height = 6;
    mask.mask.assign(60, 255);
    Picture sharp, scaled;
    eng::render::ImageRaster::Draw(sharp.Target(), {0, 0, kSize, kSize}, mask,
                                   {{40.4f, 30.2f}, {-5, -3}, {10, 6}, 0}, kInk);
    // One to one: exactly the 10 x 6 pixels from (35, 27).
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (sharp.Share(x, y) > 0) {
                ++covered;
                EXPECT_TRUE(x >= 35 && x < 45 && y >= 27 && y < 33) << x << "," << y;
            }
    EXPECT_EQ(covered, 60);
    // Twice as large: the ink adds up to four times the area, with soft edges.
    eng::render::ImageRaster::Draw(scaled.Target(), {0, 0, kSize, kSize}, mask,
                                   {{48, 48}, {-10, -6}, {20, 12}, 0}, kInk);
    float ink = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ink += scaled.Share(x, y);
    EXPECT_NEAR(ink, 240.0f, 12.0f);
}

}  // namespace
