#pragma once
// What the tests that run the game in the SDL window loop share: SDL's offscreen window and dummy
// sound with the source tree's assets for the test's lifetime, a quit pushed from a timer, and a
// mouse click at a node arriving as SDL reports one.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/render/CanvasView.h"

namespace test {

// SDL's offscreen video and dummy sound, and the source tree's assets, while it lives.
struct OffscreenWindowLoop {
    OffscreenWindowLoop() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::Assets::SetRoot(std::string(KINROW_TEST_SOURCE_DIR) + "/assets");
    }
    ~OffscreenWindowLoop() { eng::Assets::SetRoot("."); }
    OffscreenWindowLoop(const OffscreenWindowLoop&) = delete;
    OffscreenWindowLoop& operator=(const OffscreenWindowLoop&) = delete;
};

// An SDL timer callback that ends the window loop.
inline Uint32 PushQuit(Uint32, void*) {
    eng::SdlApp::RequestQuit();
    return 0;
}

// A press and release of the left button at the centre of `node`, in a window of the scene's
// window size, queued as SDL events.
inline void PushClickAt(eng::Scene& scene, const eng::Node& node) {
    scene.UpdateLayout();
    const auto view =
        eng::render::CanvasView::Fit(scene.CanvasSize(), scene.WindowWidth(), scene.WindowHeight());
    const eng::Vec2 pixel = view.ToPixel(node.WorldRect().Center());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = int(pixel.x + 0.5f);
        event.button.y = int(pixel.y + 0.5f);
        SDL_PushEvent(&event);
    }
}

}  // namespace test
