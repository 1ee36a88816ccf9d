#pragma once
// Gets the painter's frame onto the window. Where drawing is done by the CPU anyway (no GPU, or
// a GPU whose only GL is a software rasteriser) the painter draws straight into the window's own
// frame buffer and only the rectangles that changed are sent to the display; with a real GPU the
// frame is kept in memory, its changed parts uploaded to a texture, and the texture shown. Either
// way the pixels are the painter's, the same as a screenshot's. Internal to the SDL backend.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/PagePrefault.h"
#include "engine/backend/sdl/SdlPainter.h"

namespace eng {
class Scene;
}

namespace eng::sdl {

class SdlPresenter {
  public:
    SdlPresenter() = default;
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Chooses how frames reach `window` (see the class comment; `choice` "software" or
    // "accelerated" overrides, "auto" decides). False with `error` set when neither way works.
    bool Open(SDL_Window* window, const std::string& choice, std::string* error);
    // Draws the scene's current state and shows what changed; with `everything` the whole frame
    // is drawn and shown again (after the window was exposed or resized). True when anything
    // was shown.
    bool Show(Scene& scene, bool everything);
    // The window's size in pixels.
    void OutputSize(int& width, int& height) const;
    // The pixels last shown, as 0xAARRGGBB, row by row.
    bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                    std::string* error);
    // Lets the painter's decoders go (the frame loop is about to wait for input).
    void ReleaseDecoders();
    // "software" when drawing into the window's frame buffer, else SDL's name of the renderer.
    std::string RendererName() const;

  private:
    bool OpenAccelerated(const std::string& choice, std::string& why);
    bool Draw(Scene& scene, bool everything, std::vector<SDL_Rect>& shown);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // only with a GPU
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* frame_ = nullptr;  // the frame in memory, when the window's own cannot be used
    std::unique_ptr<SdlPainter> painter_;
    PagePrefault prefault_;  // the window buffer's pages, until the first frame is shown
};

}  // namespace eng::sdl
