#include "engine/backend/sdl/Screenshot.h"

#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/Scene.h"
#include "engine/backend/sdl/SceneSurface.h"
#include "engine/backend/sdl/SdlPainter.h"

namespace eng {
namespace sdl {

const std::vector<render::IntRect>& DrawScene(Scene& scene, SdlPainter& painter,
                                              const render::PixelTarget& target, bool full) {
    auto view = render::CanvasView::Fit(scene.CanvasSize(), target.width, target.height);
    view.letterbox = scene.LetterboxColor();
    view.background = scene.BackgroundColor();
    return painter.Paint(target, view, render::DrawList::Build(scene), full);
}

render::PixelTarget TargetOf(SDL_Surface* surface) {
    if (!surface || !surface->pixels) return {};
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return {};
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
            surface->pitch / 4};
}

SDL_Surface* RenderSceneToSurface(Scene& scene, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error)
            *error = "a screenshot must be 1 to 16384 pixels each way, not " +
                     std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error) *error = std::string("no memory for the picture: ") + SDL_GetError();
        return nullptr;
    }
    SdlPainter painter;
    DrawScene(scene, painter, TargetOf(surface), true);
    return surface;
}

}  // namespace sdl

bool SaveScreenshot(Scene& scene, const std::string& pngPath, int width, int height,
                    std::string* error) {
    if (pngPath.empty()) {
        if (error) *error = "no file name given for the screenshot";
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        if (error) *error = "folder " + parent.string() + " does not exist";
        return false;
    }
    SDL_Surface* surface = sdl::RenderSceneToSurface(scene, width, height, error);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!saved && error) *error = "could not write " + pngPath + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

bool SaveScreenshot(Scene& scene, const std::string& pngPath, std::string* error) {
    const Vec2 canvas = scene.CanvasSize();
    return SaveScreenshot(scene, pngPath, int(canvas.x + 0.5f), int(canvas.y + 0.5f), error);
}

}  // namespace eng
