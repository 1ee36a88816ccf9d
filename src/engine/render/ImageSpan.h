#pragma once
// One row of a picture laid over one row of the frame: coverage tinted by a colour (text), or
// premultiplied texels tinted by a colour (art). A pixel with nothing to lay (no coverage, or a
// texel of alpha 0) is left untouched, so the gaps between glyphs cost a test and no write.
// Every other pixel gets exactly what Blend's single-pixel routines give it.
#include <cstdint>

#include "engine/Geometry.h"

namespace eng::render {

class ImageSpan {
  public:
    // Lays `tint` over `count` pixels from `row`, pixel i with coverage[i] (0..255) of tint's
    // alpha.
    static void Coverage(std::uint32_t* row, const std::uint8_t* coverage, int count, Color tint);
    // Lays `count` premultiplied texels (0xAARRGGBB) over the pixels from `row`, each channel
    // multiplied by `tint`'s and then by its alpha.
    static void Texels(std::uint32_t* row, const std::uint32_t* texels, int count, Color tint);
};

}  // namespace eng::render
