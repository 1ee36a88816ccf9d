#pragma once
// Where the compositor gets the pictures it lays: art rasterised at a pixel size and texts as
// coverage masks. A backend implements it with its own decoders and font library; the pictures
// it returns must stay valid until the Paint that asked for them returns.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/CanvasView.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageRaster.h"

namespace eng::render {

// A text's font size and box width in pixels.
struct TextSize {
    int pixels = 1;
    int wrapWidth = 1;

    static TextSize Of(const CanvasView& view, const DrawCommand& cmd) {
        // A text of a small window keeps a legible size; its box is laid out with room for it.
        return {
            std::max(1, int(std::lround(std::max(view.minTextPixels, cmd.fontSize * view.scale)))),
            std::max(1, int(std::lround(cmd.layoutSize.x * view.scale)))};
    }
};

class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // The art `sprite` rasterised for `width` x `height` pixels (bitmaps may come at their own
    // size and are scaled when drawn), SVG art in the colours of `art` when it is given, or null
    // when it cannot be loaded.
    virtual const Bitmap* Sprite(const std::string& sprite, int width, int height,
                                 const ArtColours* art) = 0;
    // The coverage of text command `cmd` at `size`, or null when it cannot be drawn.
    virtual const Bitmap* Text(const DrawCommand& cmd, const TextSize& size) = 0;
};

}  // namespace eng::render
