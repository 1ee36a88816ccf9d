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

  private:
    static bool Key(const SDL_KeyboardEvent& key, Input& input);
};

}  // namespace eng::sdl
