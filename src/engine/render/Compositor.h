#pragma once
// Draws a draw list into a 32-bit frame buffer: the canvas background, anti-aliased rounded boxes
// and rings, art and texts from a picture source, the focus ring, and the letterbox bars. The
// window and the screenshot both draw through it, so what a screenshot shows is what the window
// shows. No library types: pictures come through PictureSource.
//
// A compositor remembers the frame it drew last: the next Paint into the same buffer draws only
// the rectangles where the list differs, starting from the topmost opaque box that covers each
// one, and while an animation plays over a still part of the list it keeps that part drawn once
// in a saved layer. A large rectangle is drawn a band at a time in a scratch band that stays in
// the cache, then written to the frame once.
#include <cstdint>
#include <vector>

#include "engine/render/CanvasView.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageRaster.h"
#include "engine/render/PictureSource.h"
#include "engine/render/PixelTarget.h"

namespace eng::render {

class Compositor {
  public:
    // Draws `list` into the canvas area of `view` on `target`, with pictures from `pictures`:
    // everything when `full`, when this compositor has not drawn into that buffer at that size
    // before, or when the view changed; otherwise only what differs from the previous Paint.
    // Returns the rectangles whose pixels were drawn (none when the frame is unchanged).
    const std::vector<IntRect>& Paint(const PixelTarget& target, const CanvasView& view,
                                      const std::vector<DrawCommand>& list, PictureSource& pictures,
                                      bool full = false);
    // Bytes held by the saved layer and the band being composed.
    std::size_t Bytes() const { return (layer_.pixels.capacity() + scratch_.capacity()) * 4; }

  private:
    // A command as it is drawn this frame: where, and with which picture.
    struct Item {
        DrawCommand cmd;
        IntRect bounds;
        const Bitmap* bitmap = nullptr;
        Placement placement;
    };
    // The first `count` items of a frame drawn over the background, for the canvas area. When
    // they come out as one colour all over it (a screen's backdrop), that colour is all it keeps.
    struct Layer {
        std::vector<std::uint32_t> pixels;
        IntRect area;
        std::size_t count = 0;
        bool flat = false;
        std::uint32_t colour = 0;
    };

    void Resolve(const CanvasView& view, const std::vector<DrawCommand>& list,
                 PictureSource& pictures);
    bool SameFrame(const PixelTarget& target, const CanvasView& view) const;
    void FindChanges();
    void UpdateLayer();
    void ReleaseLayer();
    void Redraw(const PixelTarget& target, const IntRect& rect);
    // Draws the frame's pixels in `area` (inside the canvas) into `target`.
    void Compose(const PixelTarget& target, const IntRect& area) const;
    // Puts down in `area` what lies beneath item `next` (the saved layer, or the background) and
    // returns how many items from `next` on were drawn with it.
    std::size_t LayGround(const PixelTarget& target, const IntRect& area, std::size_t next,
                          bool fromLayer) const;
    void DrawItem(const PixelTarget& target, const IntRect& clip, const Item& item) const;
    // The letterbox bars inside `clip`, tinted by the boxes that cover the whole window.
    void Bars(const PixelTarget& target, const IntRect& clip) const;
    // The index of the topmost opaque box before `end` that hides all of `rect`, or kNone.
    std::size_t TopCover(const IntRect& rect, std::size_t end) const;
    // Whether the first `count` items draw one colour over the whole canvas; sets `colour`.
    bool FlatGround(std::size_t count, std::uint32_t& colour) const;
    static constexpr std::size_t kNone = std::size_t(-1);

    CanvasView view_;
    IntRect canvasRect_;
    PixelTarget target_;
    std::vector<Item> items_, previous_;
    std::size_t firstChange_ = 0, previousFirstChange_ = 0;
    bool full_ = true;
    DirtyRegion dirty_;
    std::vector<IntRect> changed_;
    Layer layer_;
    std::vector<std::uint32_t> scratch_;  // the band being composed
};

}  // namespace eng::render
