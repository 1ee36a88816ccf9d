#pragma once
// An unturned bitmap resampled bilinearly to its placement, one row of the frame at a time.
// Each row of texels is filtered across once, into 16-bit lanes, and kept while the next rows of
// the frame still read it: near a scale of 1 (a screen opening) each texel row serves two rows
// of the frame, so the filtering across costs half of what it would per pixel.
#include <cstdint>
#include <vector>

#include "engine/render/ImageRaster.h"

namespace eng::render {

class ScaledRows {
  public:
    // Prepares the rows of `area` (pixels) for `bitmap` drawn at `placement` (angle 0).
    ScaledRows(const Bitmap& bitmap, const Placement& placement, const IntRect& area);

    // Whether frame row `y` reads any texel.
    bool Reaches(int y) const;
    // Frame row y's coverage across the area's columns, for a mask; valid until the next call.
    const std::uint8_t* Coverage(int y);
    // Frame row y's premultiplied texels across the area's columns, for a colour bitmap; valid
    // until the next call.
    const std::uint32_t* Texels(int y);

  private:
    // For each pixel along one axis, the two neighbouring texels it reads (`start` and `next`,
    // clamped into the bitmap; `next` is start + 1 unless the bitmap is one texel long) and
    // their weights in 256ths, interleaved. A texel outside the bitmap counts as clear: it gets
    // no weight, and a texel in range keeps its weight in whichever place it lands.
    struct Axis {
        std::vector<int> start, next;
        std::vector<std::uint16_t> weights;
        Axis(int from, int to, float pivot, float topLeft, float texelsPerPixel, int texels);
    };
    // A texel row filtered across, and which row it is (-1: none yet).
    struct Filtered {
        int texelRow = -1;
        std::vector<std::uint16_t> lanes;
    };

    // Texel row `r` filtered across, filling the slot that does not hold row `keep`.
    const std::uint16_t* Across(int r, int keep);
    void FilterMask(int r, std::uint16_t* out) const;
    void FilterColour(int r, std::uint16_t* out) const;
    // Frame row y's `lanes` filtered values, blended down between its two texel rows into bytes.
    void Down(int y, int lanes, std::uint8_t* out);

    const Bitmap& bitmap_;
    int y0_;
    int columns_;
    Axis cols_, rows_;
    std::vector<std::uint16_t> spread_;  // colour: each column's two weights, four times each
    std::vector<std::uint8_t>
        straight_;  // mask: whether eight columns from 8 k read texels one apart
    Filtered slot_[2];
    std::vector<std::uint8_t> coverage_;
    std::vector<std::uint32_t> texels_;
};

}  // namespace eng::render
