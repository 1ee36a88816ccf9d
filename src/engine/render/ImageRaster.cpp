#include "engine/render/ImageRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Blend.h"

namespace eng::render {
namespace {

int Round(float v) {
    return int(std::floor(v + 0.5f));
}

// One texel with the tint applied, premultiplied.
std::uint32_t Tinted(const Bitmap& bitmap, std::size_t i, Color tint) {
    if (bitmap.IsMask()) {
        const unsigned a = (unsigned(bitmap.mask[i]) * tint.a + 127) / 255;
        return (a << 24) | (((tint.r * a + 127) / 255) << 16) | (((tint.g * a + 127) / 255) << 8) |
               ((tint.b * a + 127) / 255);
    }
    const std::uint32_t p = bitmap.colour[i];
    auto mul = [](unsigned v, unsigned k) { return (v * k + 127) / 255; };
    const unsigned a = mul(p >> 24, tint.a);
    const unsigned r = mul(mul((p >> 16) & 0xff, tint.r), tint.a);
    const unsigned g = mul(mul((p >> 8) & 0xff, tint.g), tint.a);
    const unsigned b = mul(mul(p & 0xff, tint.b), tint.a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void OneToOne(const PixelTarget& target, const IntRect& area, const Bitmap& bitmap, int left,
              int top, Color tint) {
    const bool plainMask = bitmap.IsMask();
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* row = target.Row(y);
        const std::size_t base = std::size_t(y - top) * std::size_t(bitmap.width);
        for (int x = area.x0; x < area.x1; ++x) {
            const std::size_t i = base + std::size_t(x - left);
            if (plainMask) {
                const unsigned m = bitmap.mask[i];
                if (m) row[x] = Blend::Over(row[x], tint, (m * tint.a + 127) / 255);
            } else if (bitmap.colour[i] >> 24) {
                row[x] = Blend::OverPremultiplied(row[x], Tinted(bitmap, i, tint));
            }
        }
    }
}

// Bilinear sample at texel coordinates (u, v) (texel centres at +0.5), transparent outside.
std::uint32_t Sample(const Bitmap& bitmap, float u, float v, Color tint) {
    const float fu = u - 0.5f, fv = v - 0.5f;
    const int x0 = int(std::floor(fu)), y0 = int(std::floor(fv));
    const unsigned wx = unsigned((fu - float(x0)) * 256.0f), wy = unsigned((fv - float(y0)) * 256.0f);
    unsigned acc[4] = {0, 0, 0, 0};
    const unsigned weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    for (int k = 0; k < 4; ++k) {
        const int x = x0 + (k & 1), y = y0 + (k >> 1);
        if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height || !weights[k]) continue;
        const std::uint32_t t = Tinted(bitmap, std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x), tint);
        acc[0] += (t >> 24) * weights[k];
        acc[1] += ((t >> 16) & 0xff) * weights[k];
        acc[2] += ((t >> 8) & 0xff) * weights[k];
        acc[3] += (t & 0xff) * weights[k];
    }
    auto out = [&](int c) { return (acc[c] + 32768) >> 16; };
    return (out(0) << 24) | (out(1) << 16) | (out(2) << 8) | out(3);
}

}  // namespace

bool ImageRaster::IsOneToOne(const Bitmap& bitmap, const Placement& p) {
    return p.angle == 0.0f && std::abs(p.size.x - float(bitmap.width)) < 0.01f &&
           std::abs(p.size.y - float(bitmap.height)) < 0.01f;
}

IntRect ImageRaster::Bounds(const Bitmap& bitmap, const Placement& p) {
    if (bitmap.width <= 0 || bitmap.height <= 0 || p.size.x <= 0.0f || p.size.y <= 0.0f)
        return {};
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
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
            int(std::ceil(y1)) + 1};
}

void ImageRaster::Draw(const PixelTarget& target, const IntRect& clip, const Bitmap& bitmap,
                       const Placement& p, Color tint) {
    if (tint.a == 0) return;
    const IntRect area = clip.Intersect(target.Bounds()).Intersect(Bounds(bitmap, p));
    if (area.Empty()) return;
    if (IsOneToOne(bitmap, p)) {
        OneToOne(target, area, bitmap, Round(p.pivot.x + p.topLeft.x),
                 Round(p.pivot.y + p.topLeft.y), tint);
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
            const float u = (dx * c + dy * s - p.topLeft.x) * ku;
            const float v = (-dx * s + dy * c - p.topLeft.y) * kv;
            if (u <= -0.5f || v <= -0.5f || u >= float(bitmap.width) + 0.5f ||
                v >= float(bitmap.height) + 0.5f)
                continue;
            const std::uint32_t t = Sample(bitmap, u, v, tint);
            if (t >> 24) row[x] = Blend::OverPremultiplied(row[x], t);
        }
    }
}

}  // namespace eng::render
