#pragma once
// The offscreen drawing behind screenshots, kept apart so tests can compare its pixels with a
// window's. Internal to the SDL backend.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/PixelTarget.h"

namespace eng {
class Scene;
}

namespace eng::sdl {

class SdlPainter;

// Draws the scene's current state with `painter` into `target` (everything when `full`, else
// what changed since the painter's last drawing into it) and returns the rectangles drawn. The
// one drawing path of the window and of screenshots.
const std::vector<render::IntRect>& DrawScene(Scene& scene, SdlPainter& painter,
                                              const render::PixelTarget& target, bool full);

// The frame buffer of a 32-bit surface whose pixels are 0xAARRGGBB or 0x00RRGGBB words; a target
// with no pixels for any other layout. The surface must be locked if it needs locking.
render::PixelTarget TargetOf(SDL_Surface* surface);

// A new 32-bit ARGB surface showing the scene, or null with `error` set. The caller frees it.
SDL_Surface* RenderSceneToSurface(Scene& scene, int width, int height, std::string* error);

}  // namespace eng::sdl
