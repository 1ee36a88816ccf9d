#pragma once
// Builds every screen of the game as top-level nodes, in the order they are drawn (a dialog
// shown over another comes later), and registers the run-time view templates.
namespace eng {
class Scene;
}
class UIMenu;
class UILevel;
class UITipOnePlayer;
class UITipTowPlayer;
class UIGame;
class UITipGameScore;
class UITipOptions;
class UITipRate;

class SceneViews {
  public:
    struct Screens {
        UIMenu* menu = nullptr;
        UILevel* level = nullptr;
        UITipOnePlayer* tipOnePlayer = nullptr;
        UITipTowPlayer* tipTowPlayer = nullptr;
        UIGame* game = nullptr;
        UITipGameScore* tipGameScore = nullptr;
        UITipOptions* tipOptions = nullptr;
        UITipRate* tipRate = nullptr;
    };

    // The eight dialogs, built active, after a plain background node "Background".
    static Screens BuildAll(eng::Scene& scene);
};
