/*
 * Draws a scene into an SDL surface in memory, encodes it as a PNG in memory and only then writes
 * the file. SaveScreenshot checks the path, then goes through RenderSceneToSurface, EncodePng and
 * SafeFile::WriteWhole, and stops at the first that fails, passing its reason on in `error`.
 * DrawScene and TargetOf know nothing of files and work on whatever target or surface they are
 * given.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/SafeFile.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/ArtDecoder.h"
#include "engine/backend/sdl/SceneSurface.h"
#include "engine/backend/sdl/SdlPainter.h"

namespace eng {
namespace sdl {

const std::vector<render::IntRect>& DrawScene(Scene& scene, SdlPainter& painter,
                                              const render::PixelTarget& target, bool full) {
    auto view = render::CanvasView::Fit(scene.CanvasSize(), target.width, target.height);
    view.letterbox = scene.LetterboxColor();
    view.background = scene.BackgroundColor();
    view.minTextPixels = scene.MinTextPixels();
    return painter.Paint(target, view, render::DrawList::Build(scene), full);
}

// The target points into the surface's own pixels without a copy, so it must not be used after the
// surface is freed. SDL's pitch is in bytes and the target's in 4-byte pixels: a pitch of 448
// becomes 112, even if the surface is only 100 wide.
render::PixelTarget TargetOf(SDL_Surface* surface) {
    if (!surface || !surface->pixels) return {};
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return {};
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
            surface->pitch / 4};
}

SDL_Surface* RenderSceneToSurface(Scene& scene, int width, int height, std::string* error) {
    // At the upper limit the pixels take 16384 x 16384 x 4 bytes, which is 1 GiB and still fits a
    // signed 32-bit size.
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
    // A new painter has no earlier drawing to build on, so the scene is drawn in full.
    SdlPainter painter;
    DrawScene(scene, painter, TargetOf(surface), true);
    return surface;
}

namespace {

// An SDL stream that appends whatever is written to a text in memory.
SDL_RWops* MemoryWriter(std::string& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the text, which must outlive it and stay where it is.
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Only "where am I" is asked while a PNG is written.
        if (whence != RW_SEEK_CUR) return -1;
        // Writing only ever appends, so the position is the same as the size.
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects, not of bytes: 10 objects of 4 bytes append 40 bytes
        // and return 10.
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        // Frees the stream alone; the text stays with whoever made it.
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// The PNG file of `surface`, built in memory; empty with `error` set when it cannot be encoded.
std::string EncodePng(SDL_Surface* surface, std::string* error) {
    std::string bytes;
    SDL_RWops* stream = MemoryWriter(bytes);
    // Taken for the case that no stream could be made: SavePng is then skipped, and this is the
    // reason reported.
    std::string why = SDL_GetError();
    const bool saved = stream && ArtDecoder::SavePng(surface, stream, &why);
    ArtDecoder::Release();
    if (!saved) {
        if (error) *error = "cannot encode the picture: " + why;
        return {};
    }
    return bytes;
}

}  // namespace

}  // namespace sdl

bool SaveScreenshot(Scene& scene, const std::string& pngPath, int width, int height,
                    std::string* error) {
    if (pngPath.empty()) {
        if (error) *error = "no file name given for the screenshot";
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
    std::error_code ec;
    // A bare name such as "shot.png" has no parent and goes to the current folder. With `ec` a
    // folder that cannot be examined counts as absent instead of throwing.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        if (error) *error = "folder " + parent.string() + " does not exist";
        return false;
    }
    // Checked before drawing, so a target in the way is refused at once.
    if (std::string refusal = SafeFile::NotARegularFile(pngPath); !refusal.empty()) {
        if (error) *error = refusal;
        return false;
    }
    SDL_Surface* surface = sdl::RenderSceneToSurface(scene, width, height, error);
    if (!surface) return false;
    const std::string png = sdl::EncodePng(surface, error);
    // Freed before the result is looked at, so a failed encoding does not leak the surface; the
    // PNG bytes do not depend on it.
    SDL_FreeSurface(surface);
    if (png.empty()) return false;
    // Whole or not at all: a full disk leaves no truncated picture behind.
    std::string why;
    if (SafeFile::WriteWhole(pngPath, png, why)) return true;
    if (error) *error = why;
    return false;
}

bool SaveScreenshot(Scene& scene, const std::string& pngPath, std::string* error) {
    return SaveScreenshot(scene, pngPath, scene.WindowWidth(), scene.WindowHeight(), error);
}

}  // namespace eng
