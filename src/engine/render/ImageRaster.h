#pragma once
// Pictures laid into a frame buffer: rasterised art (premultiplied colour) and text (a coverage
// mask tinted by the text's colour). Drawn one to one at whole pixels when neither scaled nor
// turned, which keeps text crisp; otherwise sampled bilinearly, so an animation glides.
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/render/PixelTarget.h"

namespace eng::render {

struct Bitmap {
    // The texels kept: the picture less its fully transparent margins, which cost time to
    // sample and show nothing. (left, top) is where they begin in the whole picture.
    int width = 0;
    int height = 0;
    int left = 0, top = 0;
    int fullWidth = 0, fullHeight = 0;
    std::vector<std::uint32_t> colour;  // premultiplied 0xAARRGGBB, or empty for a mask
    std::vector<std::uint8_t> mask;     // coverage, when `colour` is empty

    bool IsMask() const { return colour.empty(); }
    std::size_t Bytes() const { return colour.size() * 4 + mask.size(); }
};

// Where a bitmap goes: the rectangle `size` pixels large whose top-left corner sits at
// `topLeft` from `pivot`, turned about `pivot` by `angle` radians (clockwise on the screen).
struct Placement {
    Vec2 pivot;
    Vec2 topLeft;
    Vec2 size;
    float angle = 0.0f;
};

class ImageRaster {
  public:
    // Lays `bitmap` at `placement`, its colour multiplied by `tint` (alpha included).
    static void Draw(const PixelTarget& target, const IntRect& clip, const Bitmap& bitmap,
                     const Placement& placement, Color tint);
    // The pixels the placement touches.
    static IntRect Bounds(const Bitmap& bitmap, const Placement& placement);
    // Drops the fully transparent margins of a bitmap whose whole picture is its texels.
    static void Trim(Bitmap& bitmap);
    // Where the kept texels go when the whole picture goes at `whole`.
    static Placement KeptPart(const Bitmap& bitmap, const Placement& whole);
    // True when the bitmap is drawn one texel to one pixel (no scale, no turn).
    static bool IsOneToOne(const Bitmap& bitmap, const Placement& placement);

  private:
    // Scaled but not turned: resampled a row at a time, each texel row filtered across once.
    static void Scaled(const PixelTarget& target, const IntRect& area, const Bitmap& bitmap,
                       const Placement& placement, Color tint);
};

}  // namespace eng::render
