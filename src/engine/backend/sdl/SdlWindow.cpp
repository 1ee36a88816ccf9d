#include "engine/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/WindowSize.h"
#include "engine/backend/sdl/ArtDecoder.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/backend/sdl/SdlPresenter.h"
#include "engine/backend/sdl/X11Hints.h"

namespace eng::sdl {
namespace {

// Without a session bus, the first look for one (SDL asks for the screen saver and the input
// method) makes libdbus start a bus daemon of its own, which outlives the game. With no bus
// address and no bus socket there is no bus to find: the address is then set to one that fails
// at once, in this process and the programs it starts.
void AvoidBusAutolaunch() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// Xlib reads the input method's compose table (some thousand lines) as SDL opens the display,
// a third of the time SDL takes to start. The table serves typed text, which the game never
// takes, so it is pointed at an empty file while the display opens; the setting is put back
// right after, so programs the game starts see the user's own.
class ComposeTableSkipped {
  public:
    ComposeTableSkipped() {
        if (const char* file = std::getenv(kName)) saved_ = file, hadOne_ = true;
        setenv(kName, "/dev/null", 1);
    }
    ~ComposeTableSkipped() {
        if (hadOne_)
            setenv(kName, saved_.c_str(), 1);
        else
            unsetenv(kName);
    }
    ComposeTableSkipped(const ComposeTableSkipped&) = delete;
    ComposeTableSkipped& operator=(const ComposeTableSkipped&) = delete;

  private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    std::string saved_;
    bool hadOne_ = false;
};

// The window's size when none is asked for: on a landscape screen most of it (70 % each way),
// in its shape, where every screen takes the landscape layout; on a portrait one the portrait
// column, most of the screen's height.
void DefaultSize(const SDL_Rect& usable, const WindowOptions& options, int& width, int& height) {
    if (usable.w > usable.h) {
        width = int(float(usable.w) * 0.7f);
        height = int(float(usable.h) * 0.7f);
    } else {
        height = std::clamp(int(float(usable.h) * 0.9f), 320, int(options.canvas.y));
        width = int(float(height) * options.canvas.x / options.canvas.y + 0.5f);
    }
    width = std::max(width, WindowSize::kMinWidth);
    height = std::max(height, WindowSize::kMinHeight);
    WindowSize::FitInside(width, height, usable.w, usable.h, WindowSize::kMinWidth,
                          WindowSize::kMinHeight);
}

// The game's icon on the window (_NET_WM_ICON on X11), drawn from its art; a missing icon
// leaves the window without one.
void SetIcon(SDL_Window* window) {
    SDL_Surface* icon = ArtDecoder::Load(Assets::Resolve("icon.svg"), 64, 64, nullptr);
    ArtDecoder::Release();
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool StartVideo() {
    const ComposeTableSkipped skipped;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
    if (window_) return true;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    AvoidBusAutolaunch();
    if (!StartVideo()) {
        if (error) *error = std::string("the display could not be opened: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to a driver that draws nowhere; the game would then run
    // unseen. Those drivers are taken only when asked for by name (tests and checks do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool drawsNowhere =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                   SDL_strcmp(driver, "evdev") == 0);
    if (drawsNowhere && !(requested && SDL_strcasecmp(requested, driver) == 0)) {
        if (error)
            *error = std::string("no display was found (SDL's video driver is '") + driver +
                     "'); start the game from a desktop session, or use --headless";
        return false;
    }
    int width = options.width, height = options.height;
    // The drivers that draw nowhere make up a screen nobody sees: a size asked for there (by a
    // test or check) is taken as it is.
    SDL_Rect usable{0, 0, 1280, 1024};
    const bool knowsScreen = SDL_GetDisplayUsableBounds(0, &usable) == 0 && !drawsNowhere;
    if (options.fullscreen) {
        // The whole screen from the start: with no window manager to make it full screen the
        // window is already as large as the screen, not a blank window of the default size.
        // Leaving full screen gives the window it would have opened as.
        int w = width, h = height;
        if (w <= 0 || h <= 0) DefaultSize(usable, options, w, h);
        windowed_ = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), w, h};
        SDL_Rect bounds{0, 0, width, height};
        if (SDL_GetDisplayBounds(0, &bounds) == 0) width = bounds.w, height = bounds.h;
    }
    if (width <= 0 || height <= 0) {
        DefaultSize(usable, options, width, height);
    } else if (knowsScreen && !options.fullscreen) {
        WindowSize::FitInside(width, height, usable.w, usable.h, WindowSize::kMinWidth,
                              WindowSize::kMinHeight);
        if (options.width > usable.w || options.height > usable.h)
            log::Info("The window of ", options.width, "x", options.height,
                      " does not fit the screen's usable area of ", usable.w, "x", usable.h,
                      "; it opens at ", width, "x", height);
        else if (width != options.width || height != options.height)
            log::Info("The window of ", options.width, "x", options.height,
                      " is below the smallest size of ", WindowSize::kMinWidth, "x",
                      WindowSize::kMinHeight, "; it opens at ", width, "x", height);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = options.fullscreen ? 0 : int(SDL_WINDOWPOS_CENTERED);
    const int y = options.fullscreen ? 0 : int(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window_) {
        if (error) *error = std::string("the window could not be opened: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowSize::kMinWidth, WindowSize::kMinHeight);
    X11Hints::DropTransientForRoot(window_);
    if (knowsScreen && !options.fullscreen) usable_ = usable;
    presenter_ = std::make_unique<sdl::SdlPresenter>();
    if (!presenter_->Open(window_, options.renderer, error)) {
        presenter_.reset();
        return false;
    }

    return true;
}

void SdlWindow::ReleaseDecoders() {
    if (presenter_) presenter_->ReleaseDecoders();
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    // A window manager frames the window and makes it full screen and back; without one (no
    // frame) the window covers the screen, and comes back, by itself.
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                        top + left + bottom + right > 0;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (full) {
        SDL_SetWindowFullscreen(window_, 0);
        if (windowed_.w > 0) {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            windowed_ = {};
        }
    } else {
        SDL_Rect bounds;
        if (!framed &&
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    X11Hints::DropTransientForRoot(window_);
}

bool SdlWindow::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::ShowIcon() {
    if (window_) SetIcon(window_);
}

void SdlWindow::FitFrame() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (usable_.w <= 0 || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        return;
    if (top + left + bottom + right <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int oldW = w, oldH = h;
    const int roomW = usable_.w - left - right, roomH = usable_.h - top - bottom;
    WindowSize::FitInside(w, h, roomW, roomH, WindowSize::kMinWidth, WindowSize::kMinHeight);
    if (w == oldW && h == oldH) return;
    SDL_SetWindowSize(window_, w, h);
    // Centred with its frame, which the position does not include.
    SDL_SetWindowPosition(window_, usable_.x + left + (roomW - w) / 2,
                          usable_.y + top + (roomH - h) / 2);
    log::Info("The window is ", w, "x", h, " so that its frame fits the screen");
}

void SdlWindow::Present(Scene& scene, bool everything) {
    if (presenter_) presenter_->Show(scene, everything);
}

void SdlWindow::OutputSize(int& width, int& height) const {
    if (presenter_)
        presenter_->OutputSize(width, height);
    else
        SDL_GetWindowSize(window_, &width, &height);
}

Vec2 SdlWindow::PointsToPixels() const {
    int pw = 1, ph = 1, ww = 1, wh = 1;
    OutputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return {ww > 0 ? float(pw) / float(ww) : 1.0f, wh > 0 ? float(ph) / float(wh) : 1.0f};
}

bool SdlWindow::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                           std::string* error) {
    if (!presenter_) {
        if (error) *error = "no window is open";
        return false;
    }
    return presenter_->ReadPixels(pixels, width, height, error);
}

std::string SdlWindow::RendererName() const {
    return presenter_ ? presenter_->RendererName() : std::string{};
}

}  // namespace eng::sdl
