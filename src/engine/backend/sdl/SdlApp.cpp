#include "engine/backend/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/Audio.h"
#include "engine/LinkOpener.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ProcessClock.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/FrameClock.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace eng {
namespace {
std::atomic<bool> gQuitRequested{false};
// A wait longer than this lets the decoders of art and text go.
constexpr int kDecoderIdleMs = 100;

// The event that asks the loop to raise the window, registered once.
Uint32 RaiseEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// The event that wakes the loop when another thread handed the scene something (posted from any
// thread).
Uint32 WakeEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}
}  // namespace

struct SdlApp::Impl {
    sdl::SdlWindow window;
    sdl::SdlAudioDevice audio;
    bool minimised = false;
    bool redraw = false;
    bool firstFrameReported = false;
    std::uint64_t paletteSeen = 0;
    std::function<void(Scene&)> observer;

    ~Impl() {
        Platform::SetHooks({});
        if (Audio::Device() == &audio) Audio::SetDevice(nullptr);
    }

    void Present(Scene& scene) {
        if (minimised || !window.IsOpen()) return;
        // A new palette changes the colour of nearly every pixel: the frame is drawn whole.
        if (scene.PaletteGeneration() != paletteSeen) {
            paletteSeen = scene.PaletteGeneration();
            redraw = true;
        }
        // Only what changed is drawn and sent; an unchanged frame costs nothing.
        window.Present(scene, redraw);
        redraw = false;
        if (!firstFrameReported) {
            firstFrameReported = true;
            log::Info("First frame drawn after ", int(ProcessClock::MillisecondsSinceStart() + 0.5),
                      " ms");
        }
    }

    void FollowWindowSize(Scene& scene) {
        int w = 0, h = 0;
        window.OutputSize(w, h);
        if (w > 0 && h > 0) scene.SetWindowSize(w, h);
    }

    void SetMinimised(Scene& scene, bool value) {
        if (minimised == value) return;
        minimised = value;
        scene.SetPaused(value);
        audio.SetBackground(value);
        if (!value) redraw = true;
    }

    void Raise() {
        SDL_Window* handle = window.Handle();
        if (!handle) return;
        if (SDL_GetWindowFlags(handle) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(handle);
        SDL_RaiseWindow(handle);
        redraw = true;
        log::Info("A second launch asked for the window: it is raised");
        // Written now: the loop may go back to sleep without stepping a frame (which flushes).
        log::Flush();
    }

    void Handle(const SDL_Event& event, Scene& scene) {
        if (event.type == SDL_KEYDOWN && sdl::SdlInput::IsFullscreenShortcut(event.key)) {
            // Remembered for this run only: the game keeps no setting of its own for it.
            if (!event.key.repeat) scene.ToggleFullscreen();
            return;
        }
        if (event.type == SDL_KEYUP && sdl::SdlInput::IsFullscreenShortcut(event.key)) return;
        if (event.type == SDL_KEYDOWN && sdl::SdlInput::IsQuitShortcut(event.key)) {
            log::Info("Ctrl+Q pressed: the game ends");
            gQuitRequested = true;
            return;
        }
        if (event.type == RaiseEvent()) {
            Raise();
            return;
        }
        if (event.type == WakeEvent()) return;  // the frame it needs takes what was handed over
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
                // The window manager may have taken the window out of full screen, or into it.
                scene.SetFullscreen(window.IsFullscreen());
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
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The canvas takes the window's new shape and the screens are laid out
                        // again in the next frame; the round itself goes on untouched.
                        FollowWindowSize(scene);
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw = true;
                        break;
                    default:
                        break;
                }
                return;
            default: {
                int w = 0, h = 0;
                window.OutputSize(w, h);
                auto view = render::CanvasView::Fit(scene.CanvasSize(), w, h);
                view.letterbox = scene.LetterboxColor();
                sdl::SdlInput::Translate(event, view, window.PointsToPixels(), scene.GetInput());
            }
        }
    }
};

SdlApp::SdlApp() : impl_(std::make_unique<Impl>()) {}

SdlApp::~SdlApp() = default;

void SdlApp::SetFrameObserver(std::function<void(Scene&)> observer) {
    impl_->observer = std::move(observer);
}

void SdlApp::RequestRaise() {
    if (!SDL_WasInit(SDL_INIT_EVENTS) || RaiseEvent() == Uint32(-1)) return;
    SDL_Event raise{};
    raise.type = RaiseEvent();
    SDL_PushEvent(&raise);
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
    if (m.window.IsOpen()) return true;
    if (!m.window.Open(options, error)) return false;
    SDL_Window* window = m.window.Handle();
    // SDL's own URL opener cannot tell whether a handler took the link; the desktop's opener can.
    Platform::SetHooks({[window] { SDL_MinimizeWindow(window); },
                        [](const std::string& url, std::string& why) {
                            return LinkOpener::Run(LinkOpener::kProgram, url, why);
                        }});
    gQuitRequested = false;
    return true;
}

int SdlApp::Run(Scene& scene) {
    Impl& m = *impl_;
    if (!m.window.IsOpen()) return 1;
    m.FollowWindowSize(scene);
    // The scene's full-screen shortcut goes to the window, and the scene is told what came of it.
    scene.SetFullscreen(m.window.IsFullscreen());
    scene.SetFullscreenToggle([&m, &scene] {
        m.window.ToggleFullscreen();
        scene.SetFullscreen(m.window.IsFullscreen());
    });
    struct Untoggle {
        Scene& scene;
        ~Untoggle() { scene.SetFullscreenToggle({}); }
    } untoggle{scene};
    sdl::FrameClock clock;
    bool firstStep = true;
    // What another thread hands the scene (a change of the desktop's appearance, a notice for
    // the player) wakes the loop, and the scene takes it in the frame that follows.
    WakeEvent();
    scene.SetWaker([] {
        SDL_Event wake{};
        wake.type = WakeEvent();
        SDL_PushEvent(&wake);
    });
    struct Unwake {
        Scene& scene;
        ~Unwake() { scene.SetWaker({}); }
    } unwake{scene};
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
        // Before a wait for input the decoders of art and text go: they are needed again only
        // for a frame that makes new pictures.
        if (!running && (timeoutMs < 0 || timeoutMs > kDecoderIdleMs)) m.window.ReleaseDecoders();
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
        // One frame, drawn, and shown to whoever watches the loop.
        const auto step = [&](double dt) {
            scene.Step(dt, [&] { m.Present(scene); });
            clock.Stepped(t);
            if (m.observer) m.observer(scene);
        };
        if (running && clock.FrameDue(t)) {
            const bool first = firstStep;
            firstStep = false;
            step(clock.RunningStep(t));
            if (first) {
                m.window.FitFrame();
                m.window.ShowIcon();
                OpenSound(scene);
            }
        } else if (!running && (scene.NeedsFrame() || clock.IdleWakeDue(t, scene.NextWakeIn()))) {
            // After an idle spell: the frames an always-running loop would have run meanwhile
            // did nothing, so scene time moves over them, and this frame is one frame long (an
            // animation that input starts now begins at its first frame, not far ahead).
            scene.SkipIdleTime(clock.IdleSkip(t, scene.NextWakeIn()));
            step(sdl::FrameClock::kFrameSeconds);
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
        Audio::SetOutput(Audio::Output::ready);
        scene.RequestFrame();
    } else {
        log::Warning("Sound is off: ", soundError);
        Audio::SetOutput(Audio::Output::missing);
    }
}

void SdlApp::SetWindowSize(int width, int height) {
    if (impl_->window.IsOpen()) SDL_SetWindowSize(impl_->window.Handle(), width, height);
}

void SdlApp::Draw(Scene& scene) {
    impl_->window.Present(scene, true);
}

bool SdlApp::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                        std::string* error) {
    return impl_->window.ReadPixels(pixels, width, height, error);
}

std::string SdlApp::RendererName() const {
    return impl_->window.RendererName();
}

}  // namespace eng
