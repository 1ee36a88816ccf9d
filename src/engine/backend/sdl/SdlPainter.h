#pragma once
// Draws a draw list into a 32-bit frame buffer: the canvas background, anti-aliased rounded boxes
// and rings, SVG and bitmap art rasterised at the size they are laid out at, texts in the game's
// font, the focus ring, and the letterbox bars. The window and the screenshot both draw through
// this class, so what a screenshot shows is what the window shows.
//
// A painter remembers the frame it drew last: the next Paint into the same buffer draws only the
// rectangles where the list differs, starting from the topmost opaque box that covers each one,
// and while an animation plays over a still part of the list it keeps that part drawn once in a
// saved layer. Internal to the SDL backend (fonts and art come through SDL_ttf and SDL_image).
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/CanvasView.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageRaster.h"
#include "engine/render/PixelTarget.h"

namespace eng::sdl {

class SdlPainter {
  public:
    SdlPainter();
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws `list` into the canvas area of `view` on `target`: everything when `full`, when this
    // painter has not drawn into that buffer at that size before, or when the view changed;
    // otherwise only what differs from the previous Paint. Returns the rectangles whose pixels
    // were drawn (none when the frame is unchanged).
    const std::vector<render::IntRect>& Paint(const render::PixelTarget& target,
                                              const render::CanvasView& view,
                                              const std::vector<render::DrawCommand>& list,
                                              bool full = false);
    // False (with the reason) when no font could be opened; texts are then skipped.
    bool FontReady(std::string* error) const;
    // Bytes held by cached art, texts, the saved layer and the band being composed.
    std::size_t CacheBytes() const;

  private:
    struct CachedBitmap {
        render::Bitmap bitmap;
        bool ok = false;
        std::uint64_t lastUsed = 0;
    };
    // A command as it is drawn this frame: where, and with which picture.
    struct Item {
        render::DrawCommand cmd;
        render::IntRect bounds;
        const render::Bitmap* bitmap = nullptr;
        render::Placement placement;
    };
    // The first `count` items of a frame drawn over the background, for the canvas area. When
    // they come out as one colour all over it (a screen's backdrop), that colour is all it keeps.
    struct Layer {
        std::vector<std::uint32_t> pixels;
        render::IntRect area;
        std::size_t count = 0;
        bool flat = false;
        std::uint32_t colour = 0;
    };
    using TextKey = std::tuple<std::string, bool, int, int, int>;
    // A text's font size and box width in pixels.
    struct TextSize {
        int pixels = 1;
        int wrapWidth = 1;
    };
    using SpriteKey = std::tuple<std::string, int, int>;

    void Resolve(const render::CanvasView& view, const std::vector<render::DrawCommand>& list);
    bool SameFrame(const render::PixelTarget& target, const render::CanvasView& view) const;
    void FindChanges();
    void UpdateLayer();
    void ReleaseLayer();
    void Redraw(const render::PixelTarget& target, const render::IntRect& rect);
    // Draws the frame's pixels in `area` (inside the canvas) into `target`.
    void Compose(const render::PixelTarget& target, const render::IntRect& area) const;
    // Puts down in `area` what lies beneath item `next` (the saved layer, or the background) and
    // returns how many items from `next` on were drawn with it.
    std::size_t LayGround(const render::PixelTarget& target, const render::IntRect& area,
                          std::size_t next, bool fromLayer) const;
    void DrawItem(const render::PixelTarget& target, const render::IntRect& clip,
                  const Item& item) const;
    void Bars(const render::PixelTarget& target, const render::IntRect& clip) const;
    // The index of the topmost opaque box before `end` that hides all of `rect`, or kNone.
    std::size_t TopCover(const render::IntRect& rect, std::size_t end) const;
    // Whether the first `count` items draw one colour over the whole canvas; sets `colour`.
    bool FlatGround(std::size_t count, std::uint32_t& colour) const;
    static constexpr std::size_t kNone = std::size_t(-1);
    const render::Bitmap* SpriteBitmap(const std::string& sprite, int width, int height);
    // Rasterises the texts of `list` not cached yet, grouped by weight and size.
    void RasteriseNewTexts(const render::CanvasView& view,
                           const std::vector<render::DrawCommand>& list);
    static TextSize SizeOf(const render::CanvasView& view, const render::DrawCommand& cmd);
    static TextKey KeyOf(const render::DrawCommand& cmd, const TextSize& size);
    const render::Bitmap* TextBitmap(const render::DrawCommand& cmd, const TextSize& size);
    // The face of the weight set to `pixelSize`, or null when there is no font.
    TTF_Font* Font(bool bold, int pixelSize);
    void EvictUnused();

    bool ttfStarted_ = false;
    std::string fontError_;
    struct Face {
        bool opened = false;  // tried to open, whether or not it worked
        TTF_Font* font = nullptr;
        int size = 0;  // the pixel size it is set to
    };
    Face faces_[2];  // regular, bold
    std::map<TextKey, CachedBitmap> texts_;
    std::map<SpriteKey, CachedBitmap> sprites_;
    std::set<std::string> reportedMissing_;
    std::uint64_t paints_ = 0;

    render::CanvasView view_;
    render::IntRect canvasRect_;
    render::PixelTarget target_;
    std::vector<Item> items_, previous_;
    std::size_t firstChange_ = 0, previousFirstChange_ = 0;
    bool full_ = true;
    render::DirtyRegion dirty_;
    std::vector<render::IntRect> changed_;
    Layer layer_;
    std::vector<std::uint32_t> scratch_;  // the band being composed
};

}  // namespace eng::sdl
