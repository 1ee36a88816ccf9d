#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Blend.h"

namespace eng::render {
namespace {

// Half a pixel's diagonal, with a hair to spare: a pixel whose centre is further than this from
// an outline lies wholly on one side of it.
constexpr float kReach = 0.7072f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Axes {
    float c, s;  // the box's x axis in pixels is (c, s), its y axis (-s, c)
    explicit Axes(float angle)
        : c(angle == 0.0f ? 1.0f : std::cos(angle)), s(angle == 0.0f ? 0.0f : std::sin(angle)) {}
    Vec2 ToPixel(float lx, float ly) const { return {lx * c - ly * s, lx * s + ly * c}; }
};

// Narrows [lo, hi] to the dx with |dx * k + base| <= limit; false when nothing is left.
bool Narrow(float k, float base, float limit, float& lo, float& hi) {
    if (std::abs(k) < 1e-6f) return std::abs(base) <= limit;
    float a = (-limit - base) / k, b = (limit - base) / k;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
}

// The x span, at height y, of the turned rectangle of half size (ax, ay) about `centre`.
bool RectChord(Vec2 centre, float ax, float ay, const Axes& axes, float y, float& lo, float& hi) {
    if (ax < 0.0f || ay < 0.0f) return false;
    const float dy = y - centre.y;
    float l = -kInfinity, h = kInfinity;
    if (!Narrow(axes.c, dy * axes.s, ax, l, h) || !Narrow(-axes.s, dy * axes.c, ay, l, h))
        return false;
    lo = centre.x + l;
    hi = centre.x + h;
    return true;
}

bool DiskChord(Vec2 centre, float radius, float y, float& lo, float& hi) {
    const float dy = y - centre.y, q = radius * radius - dy * dy;
    if (q < 0.0f) return false;
    const float h = std::sqrt(q);
    lo = centre.x - h;
    hi = centre.x + h;
    return true;
}

// The x span, at height y, of the points within `grow` outside the outline (inside it when
// negative). The grown box is its inner rectangle widened by a disk, so its span is that of the
// widest of two crossing rectangles and four corner disks.
bool Chord(const RoundedBox& box, const Axes& axes, float y, float grow, float& lo, float& hi) {
    const float r = box.radius;
    const float ix = box.half.x - r, iy = box.half.y - r;
    const float rho = r + grow;
    if (r <= 0.0f || rho <= 0.0f)
        return RectChord(box.centre, box.half.x + grow, box.half.y + grow, axes, y, lo, hi);
    float l = kInfinity, h = -kInfinity, a = 0, b = 0;
    auto take = [&](bool hit) {
        if (hit) l = std::min(l, a), h = std::max(h, b);
    };
    take(RectChord(box.centre, ix + rho, iy, axes, y, a, b));
    take(RectChord(box.centre, ix, iy + rho, axes, y, a, b));
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vec2 corner = box.centre + axes.ToPixel(sx * ix, sy * iy);
            take(DiskChord(corner, rho, y, a, b));
        }
    if (l > h) return false;
    lo = l;
    hi = h;
    return true;
}

float CoverageAt(const RoundedBox& box, const Axes& axes, int x, int y) {
    const float dx = float(x) + 0.5f - box.centre.x, dy = float(y) + 0.5f - box.centre.y;
    const float lx = dx * axes.c + dy * axes.s, ly = -dx * axes.s + dy * axes.c;
    const float r = box.radius;
    const float qx = std::abs(lx) - (box.half.x - r), qy = std::abs(ly) - (box.half.y - r);
    if (r > 0.0f && qx > 0.0f && qy > 0.0f) {
        // Beyond the corner's centre: the outline is the arc.
        const float len = std::sqrt(qx * qx + qy * qy), d = len - r;
        if (d >= kReach) return 0.0f;
        if (d <= -kReach) return 1.0f;
        const Vec2 n = axes.ToPixel(std::copysign(qx / len, lx), std::copysign(qy / len, ly));
        return ShapeRaster::EdgeCoverage(n.x, n.y, d);
    }
    // Along the straight sides; at a square corner the two sides' shares multiply.
    return ShapeRaster::EdgeCoverage(axes.c, axes.s, qx - r) *
           ShapeRaster::EdgeCoverage(-axes.s, axes.c, qy - r);
}

void Lay(std::uint32_t& pixel, Color color, float cover) {
    const unsigned alpha = unsigned(std::lround(float(color.a) * cover));
    if (alpha) pixel = Blend::Over(pixel, color, alpha);
}

RoundedBox Clamped(RoundedBox box) {
    box.half.x = std::max(0.0f, box.half.x);
    box.half.y = std::max(0.0f, box.half.y);
    box.radius = std::clamp(box.radius, 0.0f, std::min(box.half.x, box.half.y));
    return box;
}

// Pixel columns [first, last] whose centres lie in [lo, hi].
void Columns(float lo, float hi, int& first, int& last) {
    first = int(std::ceil(lo - 0.5f));
    last = int(std::floor(hi - 0.5f));
}

// The columns of row y, inside `area`, whose pixels the box's edge (grown by kReach) may touch;
// false when none.
bool TouchedColumns(const RoundedBox& box, const Axes& axes, float yc, const IntRect& area,
                    int& first, int& last) {
    float lo, hi;
    if (!Chord(box, axes, yc, kReach, lo, hi)) return false;
    Columns(lo, hi, first, last);
    first = std::max(first, area.x0);
    last = std::min(last, area.x1 - 1);
    return true;
}

}  // namespace

float ShapeRaster::EdgeCoverage(float nx, float ny, float distance) {
    float a = std::abs(nx), b = std::abs(ny);
    if (a < b) std::swap(a, b);
    const float w = (a + b) * 0.5f, t = -distance;
    if (t >= w) return 1.0f;
    if (t <= -w) return 0.0f;
    if (b < 1e-3f) return std::clamp(0.5f + t / a, 0.0f, 1.0f);
    // The pixel's square seen along the normal: a ramp with quadratic ends.
    const float e = (a - b) * 0.5f;
    if (t > e) {
        const float u = w - t;
        return 1.0f - u * u / (2.0f * a * b);
    }
    if (t < -e) {
        const float u = w + t;
        return u * u / (2.0f * a * b);
    }
    return 0.5f + t / a;
}

float ShapeRaster::Coverage(const RoundedBox& box, int x, int y) {
    const RoundedBox b = Clamped(box);
    return CoverageAt(b, Axes(b.angle), x, y);
}

IntRect ShapeRaster::Bounds(const RoundedBox& box) {
    const Axes axes(box.angle);
    const float ex = std::abs(axes.c) * box.half.x + std::abs(axes.s) * box.half.y;
    const float ey = std::abs(axes.s) * box.half.x + std::abs(axes.c) * box.half.y;
    return {int(std::floor(box.centre.x - ex - 1.0f)), int(std::floor(box.centre.y - ey - 1.0f)),
            int(std::ceil(box.centre.x + ex + 1.0f)), int(std::ceil(box.centre.y + ey + 1.0f))};
}

void ShapeRaster::Fill(const PixelTarget& target, const IntRect& clip, const RoundedBox& shape,
                       Color color) {
    if (color.a == 0 || shape.half.x <= 0.0f || shape.half.y <= 0.0f) return;
    const RoundedBox box = Clamped(shape);
    const Axes axes(box.angle);
    const IntRect area = clip.Intersect(target.Bounds()).Intersect(Bounds(box));
    for (int y = area.y0; y < area.y1; ++y) {
        const float yc = float(y) + 0.5f;
        int first, last;
        if (!TouchedColumns(box, axes, yc, area, first, last) || first > last) continue;
        float lo, hi;
        int solidFirst = last + 1, solidLast = last;
        if (Chord(box, axes, yc, -kReach, lo, hi)) {
            Columns(lo, hi, solidFirst, solidLast);
            solidFirst = std::max(solidFirst, first);
            solidLast = std::min(solidLast, last);
            if (solidFirst > solidLast) solidFirst = last + 1, solidLast = last;
        }
        std::uint32_t* row = target.Row(y);
        for (int x = first; x < solidFirst; ++x)
            Lay(row[x], color, CoverageAt(box, axes, x, y));
        if (solidFirst <= solidLast)
            Blend::Span(row + solidFirst, solidLast - solidFirst + 1, color, color.a);
        for (int x = std::max(solidLast + 1, solidFirst); x <= last; ++x)
            Lay(row[x], color, CoverageAt(box, axes, x, y));
    }
}

void ShapeRaster::Ring(const PixelTarget& target, const IntRect& clip, const RoundedBox& shape,
                       float thickness, Color color) {
    if (color.a == 0 || thickness <= 0.0f) return;
    const RoundedBox outer = Clamped(shape);
    RoundedBox inner = outer;
    inner.half = {outer.half.x - thickness, outer.half.y - thickness};
    inner.radius = std::max(0.0f, outer.radius - thickness);
    if (inner.half.x <= 0.0f || inner.half.y <= 0.0f) {
        Fill(target, clip, shape, color);
        return;
    }
    inner = Clamped(inner);
    const Axes axes(outer.angle);
    const IntRect area = clip.Intersect(target.Bounds()).Intersect(Bounds(outer));
    for (int y = area.y0; y < area.y1; ++y) {
        const float yc = float(y) + 0.5f;
        int first, last;
        if (!TouchedColumns(outer, axes, yc, area, first, last)) continue;
        float lo, hi;
        // The hole's wholly covered middle is left alone.
        int holeFirst = last + 1, holeLast = last;
        if (Chord(inner, axes, yc, -kReach, lo, hi)) Columns(lo, hi, holeFirst, holeLast);
        std::uint32_t* row = target.Row(y);
        for (int x = first; x <= last; ++x) {
            if (x >= holeFirst && x <= holeLast) {
                x = holeLast;
                continue;
            }
            const float cover = CoverageAt(outer, axes, x, y) - CoverageAt(inner, axes, x, y);
            if (cover > 0.0f) Lay(row[x], color, cover);
        }
    }
}

}  // namespace eng::render
