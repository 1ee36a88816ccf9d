#include "engine/backend/sdl/SdlApp.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Audio.h"
#include "engine/LinkOpener.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlPresenter.h"

namespace eng {
namespace {

std::atomic<bool> gQuitRequested{false};
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kLongestStep = 0.1;  // a stalled frame must not jump animations far ahead

// The steady clock when this program's code first ran: a fallback for the kernel's start time.
const auto gLoadedAt = std::chrono::steady_clock::now();

double Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The window loop's wall clock and how scene time follows it. While frames run, each step is
// the wall time since the last one (at most kLongestStep, so a stalled frame does not throw
// animations far ahead). While the loop sleeps, scene time goes on with the wall clock, so a
// routine due in 0.5 s of scene time resumes 0.5 s of wall time later.
class FrameClock {
  public:
    double Now() const { return Seconds(std::chrono::steady_clock::now()); }

    int MillisecondsToNextFrame(double now) const {
        return std::max(0, int(std::ceil((nextFrameAt_ - now) * 1000.0)));
    }
    bool FrameDue(double now) const { return now + kEarly >= nextFrameAt_; }
    double RunningStep(double now) const {
        if (lastStep_ < 0.0 || now - lastStep_ > kLongestStep) return kFrameSeconds;
        return std::clamp(now - lastStep_, 0.0, kLongestStep);
    }

    // Sleep until `wakeIn` seconds of scene time after the last frame have passed.
    int MillisecondsUntilIdleWake(double now, double wakeIn) const {
        return std::max(0, int(std::ceil((lastStep_ + wakeIn - now) * 1000.0)));
    }
    bool IdleWakeDue(double now, double wakeIn) const {
        return wakeIn >= 0.0 && now + kEarly >= lastStep_ + wakeIn;
    }
    // Scene time to move on before the one-frame step that ends an idle spell; at least up to
    // a routine's due time when the loop woke for it (`wakeIn` < 0: none).
    double IdleSkip(double now, double wakeIn) const {
        if (lastStep_ < 0.0) return 0.0;
        double skip = now - lastStep_;
        if (IdleWakeDue(now, wakeIn)) skip = std::max(skip, wakeIn);
        return std::max(0.0, skip - kFrameSeconds);
    }

    // Frames keep a steady cadence: a frame that woke a little late does not delay the next
    // one; after a longer gap (an idle spell, a stall) the cadence starts again from now.
    void Stepped(double now) {
        lastStep_ = now;
        nextFrameAt_ =
            now - nextFrameAt_ < kFrameSeconds ? nextFrameAt_ + kFrameSeconds : now + kFrameSeconds;
    }

  private:
    static constexpr double kEarly = 0.0005;  // a wake-up a hair early still counts
    double lastStep_ = -1.0;
    double nextFrameAt_ = 0.0;
};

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

}  // namespace

struct SdlApp::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<sdl::SdlPresenter> presenter;
    sdl::SdlAudioDevice audio;
    bool videoStarted = false;
    bool minimised = false;
    bool redraw = false;
    bool firstFrameReported = false;
    std::function<void(Scene&)> observer;
    SDL_Rect usable{0, 0, 0, 0};  // the screen's usable area the window must fit; 0: none

    ~Impl() {
        Platform::SetHooks({});
        if (Audio::Device() == &audio) Audio::SetDevice(nullptr);
        presenter.reset();
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void OutputSize(int& w, int& h) const {
        if (presenter)
            presenter->OutputSize(w, h);
        else
            SDL_GetWindowSize(window, &w, &h);
    }

    Vec2 PointsToPixels() const {
        int pw = 1, ph = 1, ww = 1, wh = 1;
        OutputSize(pw, ph);
        SDL_GetWindowSize(window, &ww, &wh);
        return {ww > 0 ? float(pw) / float(ww) : 1.0f, wh > 0 ? float(ph) / float(wh) : 1.0f};
    }

    void Present(Scene& scene) {
        if (minimised || !presenter) return;
        // Only what changed is drawn and sent; an unchanged frame costs nothing.
        presenter->Show(scene, redraw);
        redraw = false;
        if (!firstFrameReported) {
            firstFrameReported = true;
            log::Info("First frame drawn after ", int(MillisecondsSinceProcessStart() + 0.5),
                      " ms");
        }
    }

    // Once the window manager has framed the window (its borders are known after the first
    // events), the frame must fit the usable area too.
    void FitFrame() {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (usable.w <= 0 || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
            return;
        if (top + left + bottom + right <= 0) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const int oldW = w, oldH = h;
        const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
        FitInside(w, h, roomW, roomH);
        if (w == oldW && h == oldH) return;
        SDL_SetWindowSize(window, w, h);
        // Centred with its frame, which the position does not include.
        SDL_SetWindowPosition(window, usable.x + left + (roomW - w) / 2,
                              usable.y + top + (roomH - h) / 2);
        log::Info("The window is ", w, "x", h, " so that its frame fits the screen");
    }

    void SetMinimised(Scene& scene, bool value) {
        if (minimised == value) return;
        minimised = value;
        scene.SetPaused(value);
        audio.SetBackground(value);
        if (!value) redraw = true;
    }

    void Handle(const SDL_Event& event, Scene& scene) {
        if (event.type == SDL_KEYDOWN && sdl::SdlInput::IsQuitShortcut(event.key)) {
            log::Info("Ctrl+Q pressed: the game ends");
            gQuitRequested = true;
            return;
        }
        if (event.type == sdl::SdlAudioDevice::FinishedEvent()) {
            // A sound ended: the sound output closes when nothing else plays.
            audio.OnSoundFinished();
            return;
        }
        switch (event.type) {
            case SDL_QUIT:
                // The window's close button, or the system asking the game to end.
                log::Info("The window was closed: the game ends");
                gQuitRequested = true;
                return;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                scene.SetPaused(true);
                audio.SetBackground(true);
                return;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                if (!minimised) scene.SetPaused(false), audio.SetBackground(false);
                return;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetMinimised(scene, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        SetMinimised(scene, false);
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        sdl::SdlInput::PointerLeft(scene.GetInput());
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        redraw = true;
                        break;
                    default:
                        break;
                }
                return;
            default: {
                int w = 0, h = 0;
                OutputSize(w, h);
                auto view = render::CanvasView::Fit(scene.CanvasSize(), w, h);
                view.letterbox = scene.LetterboxColor();
                sdl::SdlInput::Translate(event, view, PointsToPixels(), scene.GetInput());
            }
        }
    }
};

SdlApp::SdlApp() : impl_(std::make_unique<Impl>()) {}

SdlApp::~SdlApp() = default;

void SdlApp::SetFrameObserver(std::function<void(Scene&)> observer) {
    impl_->observer = std::move(observer);
}

void SdlApp::RequestQuit() {
    gQuitRequested = true;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

bool SdlApp::Open(const WindowOptions& options, std::string* error) {
    Impl& m = *impl_;
    if (m.window) return true;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    AvoidBusAutolaunch();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("the display could not be opened: ") + SDL_GetError();
        return false;
    }
    m.videoStarted = true;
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
    if (width <= 0 || height <= 0) {
        height = std::clamp(int(float(usable.h) * 0.9f), 320, int(options.canvas.y));
        width = int(float(height) * options.canvas.x / options.canvas.y + 0.5f);
        FitInside(width, height, usable.w, usable.h);
    } else if (knowsScreen && !options.fullscreen) {
        FitInside(width, height, usable.w, usable.h);
        if (width != options.width || height != options.height)
            log::Info("The window of ", options.width, "x", options.height,
                      " does not fit the screen's usable area of ", usable.w, "x", usable.h,
                      "; it opens at ", width, "x", height);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m.window) {
        if (error) *error = std::string("the window could not be opened: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m.window, 180, 320);
    if (knowsScreen && !options.fullscreen) m.usable = usable;
    m.presenter = std::make_unique<sdl::SdlPresenter>();
    if (!m.presenter->Open(m.window, error)) {
        m.presenter.reset();
        return false;
    }

    SDL_Window* window = m.window;
    // SDL's own URL opener cannot tell whether a handler took the link; the desktop's opener can.
    Platform::SetHooks(
        {[window] { SDL_MinimizeWindow(window); },
         [](const std::string& url) { return LinkOpener::Run(LinkOpener::kProgram, url); }});
    gQuitRequested = false;
    return true;
}

int SdlApp::Run(Scene& scene) {
    Impl& m = *impl_;
    if (!m.window) return 1;
    FrameClock clock;
    bool firstStep = true;
    while (!gQuitRequested) {
        // Whether the previous frame left anything to do decides between the frame cadence and
        // sleeping until input or the earliest routine's due time (the scene's rule).
        const bool running = firstStep || scene.NeedsFrame();
        const double now = clock.Now();
        int timeoutMs = -1;
        if (running) {
            timeoutMs = clock.MillisecondsToNextFrame(now);
        } else if (m.redraw) {
            timeoutMs = 0;
        } else if (const double wake = scene.NextWakeIn(); wake >= 0.0) {
            timeoutMs = clock.MillisecondsUntilIdleWake(now, wake);
        }
        SDL_Event event;
        const int got =
            timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
        if (got) {
            m.Handle(event, scene);
            while (SDL_PollEvent(&event))
                m.Handle(event, scene);
        }
        if (gQuitRequested) break;

        const double t = clock.Now();
        if (running && clock.FrameDue(t)) {
            scene.Step(clock.RunningStep(t), [&] { m.Present(scene); });
            clock.Stepped(t);
            if (firstStep) {
                m.FitFrame();
                OpenSound(scene);
            }
            firstStep = false;
            if (m.observer) m.observer(scene);
        } else if (!running && (scene.NeedsFrame() || clock.IdleWakeDue(t, scene.NextWakeIn()))) {
            // After an idle spell: the frames an always-running loop would have run meanwhile
            // did nothing, so scene time moves over them, and this frame is one frame long (an
            // animation that input starts now begins at its first frame, not far ahead).
            scene.SkipIdleTime(clock.IdleSkip(t, scene.NextWakeIn()));
            scene.Step(kFrameSeconds, [&] { m.Present(scene); });
            clock.Stepped(t);
            if (m.observer) m.observer(scene);
        } else if (m.redraw) {
            m.Present(scene);
        }
    }
    return 0;
}

void SdlApp::OpenSound(Scene& scene) {
    // Opened once the first frame is on screen: probing for a sound device can take a tenth of a
    // second when there is none, and the player should not wait for that. Music that started in
    // the first frame begins sounding in the next one.
    std::string soundError;
    if (impl_->audio.Open(&soundError)) {
        Audio::SetDevice(&impl_->audio);
        scene.RequestFrame();
    } else {
        log::Warning("Sound is off: ", soundError);
    }
}

void SdlApp::Draw(Scene& scene) {
    if (impl_->presenter) impl_->presenter->Show(scene, true);
}

bool SdlApp::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                        std::string* error) {
    if (!impl_->presenter) {
        if (error) *error = "no window is open";
        return false;
    }
    return impl_->presenter->ReadPixels(pixels, width, height, error);
}

std::string SdlApp::RendererName() const {
    return impl_->presenter ? impl_->presenter->RendererName() : std::string{};
}

void SdlApp::FitInside(int& width, int& height, int areaWidth, int areaHeight) {
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return;
    if (width <= areaWidth && height <= areaHeight) return;
    const double scale = std::min(double(areaWidth) / width, double(areaHeight) / height);
    width = std::max(1, std::min(areaWidth, int(width * scale)));
    height = std::max(1, std::min(areaHeight, int(height * scale)));
}

bool SdlApp::ParseWindowSize(std::string_view text, int& width, int& height, std::string* error) {
    const std::size_t x = text.find_first_of("xX");
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
    };
    int w = 0, h = 0;
    if (x == std::string_view::npos || !number(text.substr(0, x), w) ||
        !number(text.substr(x + 1), h) || w < 100 || h < 100 || w > 16384 || h > 16384) {
        if (error)
            *error = "window size '" + std::string(text) +
                     "' is not WIDTHxHEIGHT with each from 100 to 16384 (e.g. 720x1280)";
        return false;
    }
    width = w;
    height = h;
    return true;
}

double SdlApp::MillisecondsSinceProcessStart() {
    // The kernel's start time of this process (in clock ticks since boot) against the boot
    // clock now; the start of our own code when that cannot be read.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    timespec boot{};
    if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        // Field 22 of the whole line is the 20th after the command name.
        for (int i = 0; i < 20 && fields >> field; ++i) {
        }
        const long ticks = sysconf(_SC_CLK_TCK);
        if (fields && ticks > 0) {
            const double started = std::stod(field) / double(ticks);
            const double elapsed = double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - started;
            if (elapsed >= 0.0 && elapsed < 3600.0) return elapsed * 1000.0;
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gLoadedAt)
        .count();
}

}  // namespace eng
