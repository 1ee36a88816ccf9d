#pragma once
// The game's desktop window: opens SDL's video, refuses drivers that draw nowhere unless they
// are asked for by name, sizes the window to the screen's usable area, and gets frames onto it
// through the presenter (which chooses between the CPU's frame buffer and the GPU). Internal to
// the SDL backend.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {
class Scene;
struct WindowOptions;
}  // namespace eng

namespace eng::sdl {

class SdlPresenter;

class SdlWindow {
  public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and its presenter. False with `error` set when there is no display or
    // no window could be made.
    bool Open(const WindowOptions& options, std::string* error);
    bool IsOpen() const { return window_ != nullptr; }
    SDL_Window* Handle() const { return window_; }

    // Draws the scene and shows what changed (everything after an expose or resize).
    void Present(Scene& scene, bool everything);
    // Puts the game's icon on the window; done once the first frame is shown, as drawing it
    // loads the art's decoders.
    void ShowIcon();
    // Goes to full screen or back to the window it was (F11, Alt+Enter); for this run only.
    void ToggleFullscreen();
    // Whether the window covers the screen now, by its own flags.
    bool IsFullscreen() const;
    // Once the window manager has framed the window (its borders are known after the first
    // events), shrinks it so that the frame too fits the usable area.
    void FitFrame();
    // Lets the decoders of art and text go while the loop waits for input.
    void ReleaseDecoders();
    // The drawing's size in pixels, and pixels per window point (high-density screens).
    void OutputSize(int& width, int& height) const;
    Vec2 PointsToPixels() const;

    bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height,
                    std::string* error);
    std::string RendererName() const;

  private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlPresenter> presenter_;
    bool videoStarted_ = false;
    SDL_Rect usable_{0, 0, 0, 0};    // the screen's usable area the window must fit; 0: none
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before it went full screen
};

}  // namespace eng::sdl
