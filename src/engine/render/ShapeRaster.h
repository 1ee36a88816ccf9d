#pragma once
// Anti-aliased rounded boxes and rings, filled span by span straight into a frame buffer. Each
// pixel gets the share of its square that the shape covers (to within a hundredth or so): rows
// are split into the solid middle, filled at once, and the edge pixels, whose cover is worked out
// from the distance to the outline and its slant. A pixel's value depends only on the shape and
// the pixel, never on the clip, so a part redrawn later matches a whole drawing exactly.
#include "engine/Geometry.h"
#include "engine/render/PixelTarget.h"

namespace eng::render {

// A rounded rectangle in pixels: centre, half width and height, corner radius, and a turn in
// radians (clockwise on the screen, as y grows downward).
struct RoundedBox {
    Vec2 centre;
    Vec2 half;
    float radius = 0.0f;
    float angle = 0.0f;
};

class ShapeRaster {
  public:
    // Fills `box` with `color` (its alpha included), inside `clip`.
    static void Fill(const PixelTarget& target, const IntRect& clip, const RoundedBox& box,
                     Color color);
    // The band of `thickness` pixels just inside the outline of `box`.
    static void Ring(const PixelTarget& target, const IntRect& clip, const RoundedBox& box,
                     float thickness, Color color);
    // The pixels the box touches.
    static IntRect Bounds(const RoundedBox& box);
    // The covered share (0..1) of the pixel whose top-left corner is (x, y).
    static float Coverage(const RoundedBox& box, int x, int y);
    // The share of a pixel inside a straight edge at `distance` from its centre (positive:
    // the centre is outside) whose normal is (nx, ny).
    static float EdgeCoverage(float nx, float ny, float distance);
};

}  // namespace eng::render
