#include "engine/backend/sdl/Screenshot.h"

#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/Scene.h"
#include "engine/backend/sdl/SceneSurface.h"
#include "engine/backend/sdl/SdlPainter.h"

namespace eng {
namespace sdl {

void DrawScene(Scene& scene, SdlPainter& painter, int width, int height) {
    auto view = render::CanvasView::Fit(scene.CanvasSize(), width, height);
    view.letterbox = scene.LetterboxColor();
    painter.Paint(view, render::DrawList::Build(scene));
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
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = std::string("the software renderer did not start: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        SdlPainter painter(renderer);
        DrawScene(scene, painter, width, height);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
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
