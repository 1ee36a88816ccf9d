/*
 * Puts painted frames on an SDL window by one of two routes, fixed when the window is opened and
 * told apart afterwards by whether `renderer_` is null. Open must succeed before Show, because it
 * creates the painter that Draw dereferences. Show has Draw paint and collect the changed
 * rectangles, then either updates the window surface or uploads them from `frame_` to a streaming
 * texture. `frame_` also serves the surface route when the window's buffer cannot be painted
 * directly. The window itself stays the caller's and must outlive the presenter.
 */
#include "engine/backend/sdl/SdlPresenter.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/backend/sdl/SceneSurface.h"

namespace eng::sdl {
namespace {

// A GPU worth using: a hardware DRI or NVIDIA device node, and software GL not forced.
bool HardwareGpuLikely() {
    // Only the first character counts: "1" forces software, while "0" or an empty value does not.
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced && *forced && *forced != '0')
        return false;
    // With an error code the file checks report failure instead of throwing; a missing /dev/dri
    // leaves the loop without a single pass.
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
    // Matches render nodes such as renderD128; a display node such as card0 alone is not enough.
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Searches for substrings because drivers add details to the name. An empty string matches
// nothing, so a renderer whose GL is unknown is kept.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

// GL_RENDERER of the OpenGL context an SDL renderer made current, or empty.
std::string CurrentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so nothing here links against GL; the answer is valid
    // only while a context is current.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return {};
    const unsigned char* text = get(0x1F01 /* GL_RENDERER */);
    return text ? reinterpret_cast<const char*>(text) : std::string{};
}

// Turns corners into a size, the far corner being exclusive: (10, 20)-(110, 70) becomes x 10, y
// 20, 100 wide, 50 high.
SDL_Rect ToSdl(const render::IntRect& r) {
    return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

}  // namespace

SdlPresenter::~SdlPresenter() {
    prefault_.Finish();
    painter_.reset();
    // The texture goes before its renderer, since destroying a renderer frees its textures and
    // would leave this pointer dangling.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (frame_) SDL_FreeSurface(frame_);
}

bool SdlPresenter::OpenAccelerated(const std::string& choice, std::string& why) {
    // A driver named through SDL's hint outranks `choice`, and no flags are passed, so even a
    // renderer that is not accelerated is accepted.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        why = "as SDL_RENDER_DRIVER asks";
        return renderer_ != nullptr;
    }
    if (choice != "accelerated" && !(choice == "auto" && HardwareGpuLikely())) {
        why = choice == "software" ? "as the renderer setting asks" : "no hardware GPU was found";
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    why = choice == "accelerated" ? "as the renderer setting asks" : "a GPU is present";
    if (renderer_ && choice == "auto") {
        // A GPU node may still end in a software rasteriser (a virtual machine's card): then
        // drawing into the window's own buffer is faster and far lighter.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        // The GL name is asked for only when SDL's driver is an OpenGL one ("opengl",
        // "opengles2"); with others there may be no GL context to query.
        const std::string gl =
            std::string(info.name).rfind("opengl", 0) == 0 ? CurrentGlRenderer() : std::string{};
        if (IsSoftwareRasteriser(gl)) {
            // The renderer has to go before Open asks for the window's surface: SDL does not allow
            // both on one window.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            why = "the only GL is the software rasteriser " + gl;
        }
    }
    return renderer_ != nullptr;
}

bool SdlPresenter::Open(SDL_Window* window, const std::string& choice, std::string* error) {
    window_ = window;
    std::string why;
    // A renderer that fails to be created also ends up here, so even "accelerated" falls back to
    // the window surface.
    if (!OpenAccelerated(choice, why)) {
        // SDL would otherwise back the window's frame buffer with a GL texture, loading the
        // whole GL stack (about 90 MB with a software rasteriser) for nothing: X11 shows a plain
        // frame buffer just as fast.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) {
            if (error) *error = std::string("the window cannot be drawn into: ") + SDL_GetError();
            return false;
        }
        // Its pages are asked for while the first frame is laid out and its pictures made.
        prefault_.Start(surface->pixels, std::size_t(surface->pitch) * std::size_t(surface->h));
    }
    log::Info("Renderer: ", RendererName(), " (", why, ")");
    painter_ = std::make_unique<SdlPainter>();
    return true;
}

void SdlPresenter::OutputSize(int& width, int& height) const {
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) return;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
}

bool SdlPresenter::Draw(Scene& scene, bool everything, std::vector<SDL_Rect>& shown) {
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    // Fetched anew for each frame, because SDL invalidates the surface when the window is resized.
    SDL_Surface* surface = renderer_ ? nullptr : SDL_GetWindowSurface(window_);
    if (!renderer_ && !surface) return false;
    render::PixelTarget target = surface ? TargetOf(surface) : render::PixelTarget{};
    // The pixels of such a surface may only be touched between lock and unlock, so the target is
    // emptied to take the `frame_` path below.
    if (surface && SDL_MUSTLOCK(surface)) target = {};  // drawn in memory and copied instead
    if (!target.pixels) {
        // The frame is kept in memory: for the texture, or for a window buffer of another layout.
        if (!frame_ || frame_->w != w || frame_->h != h) {
            if (frame_) SDL_FreeSurface(frame_);
            frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!frame_) return false;
            // A new frame holds nothing of the previous picture, so painting just the changes
            // would leave the rest blank.
            everything = true;
        }
        target = TargetOf(frame_);
    }
    for (const render::IntRect& r : DrawScene(scene, *painter_, target, everything))
        shown.push_back(ToSdl(r));
    // A full redraw must reach the display even if the painter reports no changed rectangles, for
    // instance after the window was exposed.
    if (everything && shown.empty()) shown.push_back({0, 0, w, h});
    if (shown.empty()) return false;
    // The pointers are compared because `frame_` may linger from an earlier frame while this one
    // went straight into the window. The blit writes each clipped rectangle back into `r`, so Show
    // passes on only areas inside the surface.
    if (surface && frame_ && target.pixels == frame_->pixels)
        for (SDL_Rect& r : shown)
            SDL_BlitSurface(frame_, &r, surface, &r);
    return true;
}

bool SdlPresenter::Show(Scene& scene, bool everything) {
    std::vector<SDL_Rect> shown;
    const bool drawn = Draw(scene, everything, shown);
    // Comes after Draw, so the page work can overlap the first painting, and before the early
    // return, so it ends even when nothing was drawn.
    prefault_.Finish();
    if (!drawn) return false;
    if (!renderer_)
        return SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size())) == 0;
    // From here on `frame_` is set: without a window surface, Draw succeeds only by painting into
    // it.
    if (texture_) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
        if (tw != frame_->w || th != frame_->h) SDL_DestroyTexture(texture_), texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame_->w, frame_->h);
        if (!texture_) return false;
        // A new texture's contents are undefined, so the whole frame replaces the list of changes;
        // `frame_` still holds the unchanged parts.
        shown.assign(1, SDL_Rect{0, 0, frame_->w, frame_->h});
    }
    // The source pointer is the rectangle's first pixel at 4 bytes each: with a pitch of 3200,
    // (10, 20) lies at 20 * 3200 + 10 * 4 = 64040. The full frame's pitch is passed so that each
    // row steps correctly.
    for (const SDL_Rect& r : shown)
        SDL_UpdateTexture(
            texture_, &r,
            static_cast<std::uint8_t*>(frame_->pixels) + r.y * frame_->pitch + r.x * 4,
            frame_->pitch);
    // The back buffer is not preserved after a present, so the whole texture is drawn each time,
    // however small the upload was.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlPresenter::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                              std::string* error) {
    OutputSize(width, height);
    pixels.assign(std::size_t(width) * std::size_t(height), 0);
    if (renderer_) {
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 width * 4) == 0)
            return true;
        if (error) *error = std::string("the window's pixels could not be read: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // The surface's own size replaces the one asked for above, so the buffer matches what is
    // converted. Rows are packed without padding: 800x600 gives 480000 pixels at 3200 bytes a row.
    if (surface) width = surface->w, height = surface->h;
    pixels.resize(std::size_t(width) * std::size_t(height));
    if (!surface || SDL_ConvertPixels(surface->w, surface->h, surface->format->format,
                                      surface->pixels, surface->pitch, SDL_PIXELFORMAT_ARGB8888,
                                      pixels.data(), width * 4) != 0) {
        if (error) *error = std::string("the window's pixels could not be read: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlPresenter::ReleaseDecoders() {
    if (painter_) painter_->ReleaseDecoders();
}

std::string SdlPresenter::RendererName() const {
    // Needs only `renderer_`, which lets Open log the name before the painter exists.
    if (!renderer_) return "software";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.name;
}

}  // namespace eng::sdl
