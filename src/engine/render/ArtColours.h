#pragma once
// The colours of SVG art in one style: the art is written in the light style's colours, and a
// style that draws them otherwise swaps each of them for its own before the art is decoded, so
// the art keeps to the palette whatever decodes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

namespace eng::render {

struct ArtColours {
    // Tells the art of one set of swaps from another's (cached pictures are kept apart by it).
    std::uint32_t id = 0;
    // Each colour written in the art (#RRGGBB, alpha not used) and the colour drawn instead.
    std::vector<std::pair<Color, Color>> swaps;

    // `svg` with every #RRGGBB colour that has a swap written as its swap (upper case); the
    // rest of the text, other colours included, is left as it is.
    std::string Apply(std::string_view svg) const;
};

}  // namespace eng::render
