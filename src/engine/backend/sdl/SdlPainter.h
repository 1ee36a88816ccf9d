#pragma once
// The compositor (engine/render/Compositor) with SDL's decoders behind it: art comes through
// ArtDecoder (vector art rasterised at the size it is laid out at, bitmaps once), texts through
// SDL_ttf in the game's font. The window and the screenshot both draw through this class, so
// what a screenshot shows is what the window shows. Internal to the SDL backend.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/CanvasView.h"
#include "engine/render/Compositor.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageRaster.h"
#include "engine/render/PictureSource.h"
#include "engine/render/PixelTarget.h"

namespace eng::sdl {

struct TextLibrary;

class SdlPainter final : private render::PictureSource {
  public:
    SdlPainter();
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws `list` as render::Compositor::Paint does, rasterising the pictures it needs first.
    const std::vector<render::IntRect>& Paint(const render::PixelTarget& target,
                                              const render::CanvasView& view,
                                              const std::vector<render::DrawCommand>& list,
                                              bool full = false);
    // Closes the fonts and unloads the decoders of art and text until a paint needs them again.
    void ReleaseDecoders();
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
    using TextKey = std::tuple<std::string, bool, int, int, int>;
    using SpriteKey = std::tuple<std::string, int, int, std::uint32_t>;

    const render::Bitmap* Sprite(const std::string& sprite, int width, int height,
                                 const render::ArtColours* art) override;
    const render::Bitmap* Text(const render::DrawCommand& cmd,
                               const render::TextSize& size) override;
    // Rasterises the texts of `list` not cached yet, grouped by weight and size.
    void RasteriseNewTexts(const render::CanvasView& view,
                           const std::vector<render::DrawCommand>& list);
    static TextKey KeyOf(const render::DrawCommand& cmd, const render::TextSize& size);
    // The face of the weight set to `pixelSize`, or null when there is no font.
    TTF_Font* Font(bool bold, int pixelSize);
    void EvictUnused();

    const TextLibrary* ttf_ = nullptr;  // while texts are rasterised in a paint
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
    bool decoded_ = false;  // art was decoded in this paint
    render::Compositor compositor_;
};

}  // namespace eng::sdl
