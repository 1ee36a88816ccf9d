#pragma once
// Draws a draw list with an SDL renderer: the canvas background, filled rounded boxes, SVG and
// bitmap art rasterised at the size they are laid out at, texts in the game's font, the focus
// ring, and the letterbox bars. The window and the screenshot both draw through this class, so
// what a screenshot shows is what the window shows. Internal to the SDL backend.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/CanvasView.h"
#include "engine/render/DrawList.h"

namespace eng::sdl {

class SdlPainter {
  public:
    static constexpr Color kBackground{238, 241, 245, 255};

    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the target and draws `list` into the canvas area of `view`.
    void Paint(const render::CanvasView& view, const std::vector<render::DrawCommand>& list);
    // False (with the reason) when no font could be opened; texts are then skipped.
    bool FontReady(std::string* error) const;

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, bool, int, int, int>;
    using SpriteKey = std::tuple<std::string, int, int>;

    void Shape(const render::CanvasView& view, const render::DrawCommand& cmd);
    void Sprite(const render::CanvasView& view, const render::DrawCommand& cmd);
    void Label(const render::CanvasView& view, const render::DrawCommand& cmd);
    // Blends `color` over a rectangle of pixels.
    void Fill(const Rect& pixels, Color color);
    // Fills the window outside the canvas with `color`.
    void Bars(const render::CanvasView& view, Color color, SDL_BlendMode mode);
    CachedTexture* SpriteTexture(const std::string& sprite, int width, int height);
    CachedTexture* TextTexture(const render::DrawCommand& cmd, int pixelSize, int wrapWidth);
    TTF_Font* Font(bool bold, int pixelSize);
    void EvictUnused();

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    std::string fontError_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::map<TextKey, CachedTexture> texts_;
    std::map<SpriteKey, CachedTexture> sprites_;
    std::set<std::string> reportedMissing_;
    std::uint64_t paints_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng::sdl
