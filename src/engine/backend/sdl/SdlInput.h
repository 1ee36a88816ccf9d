#pragma once
// Turns SDL's mouse, touch and key events into the scene's input, in canvas units. Internal to
// the SDL backend.
#include <SDL.h>

#include "engine/Input.h"
#include "engine/render/CanvasView.h"

namespace eng::sdl {

class SdlInput {
  public:
    // `view` maps output pixels to the canvas; `pointsToPixels` is the output's pixels per
    // window coordinate (above 1 on high-density screens). True when `event` became input.
    static bool Translate(const SDL_Event& event, const render::CanvasView& view,
                          Vec2 pointsToPixels, Input& input);
    // F11, or Alt+Enter: full screen on and off; never a key of the game's own.
    static bool IsFullscreenShortcut(const SDL_KeyboardEvent& key);
    // Ctrl+Q, the desktop's key for ending the program (not a key of the game).
    static bool IsQuitShortcut(const SDL_KeyboardEvent& key);
    // The mouse has left the window: nothing is under it any more.
    static void PointerLeft(Input& input);

  private:
    static bool Key(const SDL_KeyboardEvent& key, Input& input);
    // Ctrl+Z, H and V, the practice helpers' keys.
    static bool Letter(const SDL_KeyboardEvent& key, Input& input);
};

}  // namespace eng::sdl
