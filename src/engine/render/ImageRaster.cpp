/*
 * Draws a bitmap into a pixel target by one of three paths, picked from its placement: texels
 * copied one to one when neither scaled nor turned, rows resampled when only scaled, and each
 * pixel mapped back into the bitmap when turned. Trim goes first, on a freshly made bitmap, and
 * records which part it kept; KeptPart then turns a placement of the whole picture into one for
 * that part. Draw clips to Bounds once, and the paths below it index texels and rows relying on
 * that clip.
 */
#include "engine/render/ImageRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Blend.h"
#include "engine/render/ImageSpan.h"
#include "engine/render/ScaledRows.h"

namespace eng::render {
namespace {

// Halves go up on both sides of zero (-1.5 gives -1, 1.5 gives 2), so a picture sliding past the
// origin keeps an even step. A plain cast would round towards zero there.
int Round(float v) {
    return int(std::floor(v + 0.5f));
}

// Rows of texels laid one to one at whole pixels from (left, top).
void OneToOne(const PixelTarget& target, const IntRect& area, const Bitmap& bitmap, int left,
              int top, Color tint) {
    const int count = area.x1 - area.x0;
    for (int y = area.y0; y < area.y1; ++y) {
        // Unchecked: `area` must lie inside the bitmap's rectangle at (left, top). With left 10
        // and area.x0 12, each row starts two texels in.
        const std::size_t from =
            std::size_t(y - top) * std::size_t(bitmap.width) + std::size_t(area.x0 - left);
        std::uint32_t* row = target.Row(y) + area.x0;
        if (bitmap.IsMask())
            ImageSpan::Coverage(row, bitmap.mask.data() + from, count, tint);
        else
            ImageSpan::Texels(row, bitmap.colour.data() + from, count, tint);
    }
}

// The four texels around a point and their weights (of 65536), transparent outside the bitmap.
struct Footprint {
    std::size_t index[4];
    unsigned weight[4];
    bool inside[4];

    // (u, v) in texels, texel centres at +0.5.
    Footprint(const Bitmap& bitmap, float u, float v) {
        // Shifted by one texel so that the floor of every coordinate in range is a plain cast.
        const int fu = int((u + 0.5f) * 256.0f), fv = int((v + 0.5f) * 256.0f);
        // For u = 2.75, fu is 832: 832 >> 8 is 3, less the shift gives texel 2, and the remainder
        // 64 puts a quarter of the weight on texel 3.
        const int x0 = (fu >> 8) - 1, y0 = (fv >> 8) - 1;
        const unsigned wx = unsigned(fu & 0xff), wy = unsigned(fv & 0xff);
        // Left to right, then top to bottom, matching the bits of k below. The four always add up
        // to 65536.
        const unsigned w[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
        for (int k = 0; k < 4; ++k) {
            const int x = x0 + (k & 1), y = y0 + (k >> 1);
            inside[k] = x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height && w[k];
            // Outside texels point at index 0 with no weight, so MaskAt can read without a test.
            // This needs a bitmap with at least one texel.
            index[k] = inside[k] ? std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x) : 0;
            weight[k] = inside[k] ? w[k] : 0;
        }
    }
};

// The mask's bilinear coverage (0..255) at a footprint.
unsigned MaskAt(const Bitmap& bitmap, const Footprint& f) {
    unsigned acc = 0;
    for (int k = 0; k < 4; ++k)
        acc += unsigned(bitmap.mask[f.index[k]]) * f.weight[k];
    // Adding half of 65536 rounds to nearest; full coverage gives exactly 255.
    return (acc + 32768) >> 16;
}

// The colour bitmap's bilinear premultiplied colour at a footprint, tinted.
std::uint32_t ColourAt(const Bitmap& bitmap, const Footprint& f, Color tint) {
    // Alpha, red, green, blue. Averaging premultiplied values keeps clear texels from bleeding
    // their colour into the edge.
    unsigned acc[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t t = f.inside[k] ? bitmap.colour[f.index[k]] : 0;
        acc[0] += (t >> 24) * f.weight[k];
        acc[1] += ((t >> 16) & 0xff) * f.weight[k];
        acc[2] += ((t >> 8) & 0xff) * f.weight[k];
        acc[3] += (t & 0xff) * f.weight[k];
    }
    auto out = [&](int c) { return (acc[c] + 32768) >> 16; };
    if (!out(0)) return 0;
    auto mul = [](unsigned v, unsigned k) { return (v * k + 127) / 255; };
    // Colour channels take the tint's alpha as well as its own channel, so the result stays
    // premultiplied.
    return (mul(out(0), tint.a) << 24) | (mul(mul(out(1), tint.r), tint.a) << 16) |
           (mul(mul(out(2), tint.g), tint.a) << 8) | mul(mul(out(3), tint.b), tint.a);
}

}  // namespace

void ImageRaster::Scaled(const PixelTarget& target, const IntRect& area, const Bitmap& bitmap,
                         const Placement& p, Color tint) {
    ScaledRows rows(bitmap, p, area);
    const int count = area.x1 - area.x0;
    for (int y = area.y0; y < area.y1; ++y) {
        if (!rows.Reaches(y)) continue;
        std::uint32_t* row = target.Row(y) + area.x0;
        if (bitmap.IsMask())
            ImageSpan::Coverage(row, rows.Coverage(y), count, tint);
        else
            ImageSpan::Texels(row, rows.Texels(y), count, tint);
    }
}

// Run once per bitmap: a second run would take the trimmed size for the full one and overwrite the
// margins' offset.
void ImageRaster::Trim(Bitmap& b) {
    b.fullWidth = b.width;
    b.fullHeight = b.height;
    auto seen = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * std::size_t(b.width) + std::size_t(x);
        return b.IsMask() ? b.mask[i] != 0 : (b.colour[i] >> 24) != 0;
    };
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (seen(x, y))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
    // Nothing visible: the full size stays, the texels go, and Bounds then reports an empty
    // rectangle.
    if (x1 < 0) {
        b.width = b.height = 0;
        b.colour.clear(), b.mask.clear();
        return;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    auto crop = [&](auto& texels) {
        std::remove_reference_t<decltype(texels)> kept(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            std::copy_n(texels.begin() + std::ptrdiff_t(y + y0) * b.width + x0, w,
                        kept.begin() + std::ptrdiff_t(y) * w);
        texels.swap(kept);
    };
    if (b.IsMask())
        crop(b.mask);
    else
        crop(b.colour);
    // Set only after the crop, which still steps through the old rows by the old width.
    b.left = x0;
    b.top = y0;
    b.width = w;
    b.height = h;
}

Placement ImageRaster::KeptPart(const Bitmap& b, const Placement& whole) {
    // A bitmap that was never trimmed has no full size and is placed as it stands.
    if (b.fullWidth <= 0 || b.fullHeight <= 0) return whole;
    // A picture 100 texels wide drawn 200 wide has kx = 2: a kept part starting at 10 and 50 wide
    // moves 20 pixels right and is drawn 100 wide. Pivot and angle carry over, so it turns about
    // the same point.
    const float kx = whole.size.x / float(b.fullWidth), ky = whole.size.y / float(b.fullHeight);
    Placement p = whole;
    p.topLeft = {whole.topLeft.x + float(b.left) * kx, whole.topLeft.y + float(b.top) * ky};
    p.size = {float(b.width) * kx, float(b.height) * ky};
    return p;
}

bool ImageRaster::IsOneToOne(const Bitmap& bitmap, const Placement& p) {
    // The tolerance absorbs float error in computed sizes. Position is not tested: a fractional
    // one is rounded to a whole pixel.
    return p.angle == 0.0f && std::abs(p.size.x - float(bitmap.width)) < 0.01f &&
           std::abs(p.size.y - float(bitmap.height)) < 0.01f;
}

IntRect ImageRaster::Bounds(const Bitmap& bitmap, const Placement& p) {
    // The empty result also keeps Draw from dividing by a zero size.
    if (bitmap.width <= 0 || bitmap.height <= 0 || p.size.x <= 0.0f || p.size.y <= 0.0f) return {};
    if (IsOneToOne(bitmap, p)) {
        const int left = Round(p.pivot.x + p.topLeft.x), top = Round(p.pivot.y + p.topLeft.y);
        return {left, top, left + bitmap.width, top + bitmap.height};
    }
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 4; ++k) {
        const float lx = p.topLeft.x + ((k & 1) ? p.size.x : 0.0f);
        const float ly = p.topLeft.y + ((k & 2) ? p.size.y : 0.0f);
        const float x = p.pivot.x + lx * c - ly * s, y = p.pivot.y + lx * s + ly * c;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Rounded outwards plus one pixel for the filtered edge: 10.3 to 20.6 becomes 9 to 22.
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
            int(std::ceil(y1)) + 1};
}

void ImageRaster::Draw(const PixelTarget& target, const IntRect& clip, const Bitmap& bitmap,
                       const Placement& p, Color tint) {
    if (tint.a == 0) return;
    const IntRect area = clip.Intersect(target.Bounds()).Intersect(Bounds(bitmap, p));
    if (area.Empty()) return;
    if (IsOneToOne(bitmap, p)) {
        // Must round exactly as Bounds does, or `area` would reach texels outside the bitmap.
        OneToOne(target, area, bitmap, Round(p.pivot.x + p.topLeft.x),
                 Round(p.pivot.y + p.topLeft.y), tint);
        return;
    }
    if (p.angle == 0.0f) {
        Scaled(target, area, bitmap, p, tint);
        return;
    }
    // Each pixel centre mapped back into the bitmap.
    const float c = p.angle == 0.0f ? 1.0f : std::cos(p.angle);
    const float s = p.angle == 0.0f ? 0.0f : std::sin(p.angle);
    const float ku = float(bitmap.width) / p.size.x, kv = float(bitmap.height) / p.size.y;
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* row = target.Row(y);
        const float dy = float(y) + 0.5f - p.pivot.y;
        for (int x = area.x0; x < area.x1; ++x) {
            const float dx = float(x) + 0.5f - p.pivot.x;
            // The reverse of the rotation in Bounds, taken at the pixel's centre, then scaled from
            // pixels to texels.
            const float u = (dx * c + dy * s - p.topLeft.x) * ku;
            const float v = (-dx * s + dy * c - p.topLeft.y) * kv;
            // Half a texel past the edge all four neighbours are outside. The lower limit also
            // keeps Footprint's cast from meeting negative values.
            if (u <= -0.5f || v <= -0.5f || u >= float(bitmap.width) + 0.5f ||
                v >= float(bitmap.height) + 0.5f)
                continue;
            const Footprint f(bitmap, u, v);
            if (bitmap.IsMask()) {
                const unsigned m = MaskAt(bitmap, f);
                if (m) row[x] = Blend::Over(row[x], tint, (m * tint.a + 127) / 255);
            } else if (const std::uint32_t t = ColourAt(bitmap, f, tint)) {
                row[x] = Blend::OverPremultiplied(row[x], t);
            }
        }
    }
}

}  // namespace eng::render
