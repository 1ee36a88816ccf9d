#pragma once
// Builds every screen of the game as top-level nodes, in the order they are drawn (a dialog
// shown over another comes later), and registers the run-time view templates.
#include "app/GameContrl.h"

namespace eng {
class Scene;
}

class SceneViews {
  public:
    // The eight dialogs, built active, after a plain background node "Background".
    static GameScreens BuildAll(eng::Scene& scene);
};
