#pragma once
// Draws the scene offscreen with the same painter the window uses, and saves it as a PNG. Needs
// no window and no video subsystem.
#include <string>

namespace eng {

class Scene;

// Saves the current frame at the scene's window size (Scene::WindowWidth, WindowHeight). The file
// is written whole or not at all (a new file renamed into place); a target that is a symbolic link
// or anything but a regular file is refused. False with `error` set when it could not be drawn or
// written.
bool SaveScreenshot(Scene& scene, const std::string& pngPath, std::string* error);
// The same at a given pixel size; the canvas is fitted and letterboxed as in a window.
bool SaveScreenshot(Scene& scene, const std::string& pngPath, int width, int height,
                    std::string* error);

}  // namespace eng
