#pragma once
// The game in a desktop window: the frame loop around SdlWindow (the window and how frames
// reach it) and SdlAudioDevice (the game's own sound mixing). It turns mouse, touch and keys into
// the scene's input, pauses the scene while the window is minimised or the application is in
// the background, and decides when frames run (FrameClock keeps their time).
//
// The loop never spins: it runs frames at the display's pace while the scene needs them
// (Scene::NeedsFrame), and otherwise sleeps in SDL's event wait until input arrives or the
// earliest waiting routine is due, drawing nothing (the end of a sound wakes it with an event, so
// the sound output can close); a frame that shows nothing new is not sent again; a window that was
// exposed or resized is drawn again without running a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineDefaults.h"
#include "engine/Geometry.h"

namespace eng {

class Scene;

struct WindowOptions {
    // 0: fit the canvas to most of the screen's height. A size larger than the screen's usable
    // area is shrunk to fit it, keeping its shape.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    std::string title = {};        // the game names its window
    Vec2 canvas = kDefaultCanvas;  // for the default window shape
    // How frames reach the window: "auto" (the CPU's frame buffer unless a real GPU is there),
    // "software" or "accelerated".
    std::string renderer = "auto";
};

class SdlApp {
  public:
    SdlApp();
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window and its renderer, and installs the platform hooks; Run opens the sound
    // output after the first frame (sound is optional: without a device the game is silent). False
    // with `error` set when no window could be opened.
    bool Open(const WindowOptions& options, std::string* error);
    // Runs `scene` until the window is closed, Ctrl+Q is pressed or RequestQuit is called;
    // returns the exit code 0. Progress is saved as it changes, so quitting loses nothing.
    int Run(Scene& scene);
    // Makes Run return after the current frame; safe from any thread.
    static void RequestQuit();
    // Brings the window to the front, restored if it was minimised; safe from any thread.
    static void RequestRaise();
    // Called after every frame that Run steps, with the scene; tools and tests watch the running
    // game through it (what they see is what the window has just drawn).
    void SetFrameObserver(std::function<void(Scene&)> observer);

    // Resizes the window as a player dragging its edge would (the scene hears of it as of any
    // resize); for tests and tools.
    void SetWindowSize(int width, int height);
    // Draws the scene's current state into the window now.
    void Draw(Scene& scene);
    // The pixels of the window's drawing as 0xAARRGGBB, row by row; for tests and checks.
    bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                    std::string* error);
    // "software" when frames are drawn into the window's own buffer, else SDL's name of the GPU
    // renderer ("opengl", ...).
    std::string RendererName() const;

  private:
    void OpenSound(Scene& scene);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
