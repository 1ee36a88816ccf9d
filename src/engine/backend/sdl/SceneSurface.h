#pragma once
// The offscreen drawing behind screenshots, kept apart so tests can compare its pixels with a
// window's. Internal to the SDL backend.
#include <SDL.h>

#include <string>

namespace eng {
class Scene;
}

namespace eng::sdl {

class SdlPainter;

// Draws the scene's current state with `painter` into its renderer, whose output is `width` x
// `height` pixels. The one drawing path of the window and of screenshots.
void DrawScene(Scene& scene, SdlPainter& painter, int width, int height);

// A new 32-bit ARGB surface showing the scene, or null with `error` set. The caller frees it.
SDL_Surface* RenderSceneToSurface(Scene& scene, int width, int height, std::string* error);

}  // namespace eng::sdl
