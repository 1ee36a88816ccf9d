#include "ui/templates/SceneViews.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Image.h"
#include "ui/templates/GameViews.h"
#include "ui/templates/MenuViews.h"
#include "ui/templates/PrefabViews.h"
#include "ui/templates/ResultViews.h"
#include "ui/templates/SetupViews.h"
#include "ui/templates/ViewKit.h"

SceneViews::Screens SceneViews::BuildAll(eng::Scene& scene) {
    PrefabViews::RegisterAll();
    // Under every screen, so a screen fading out shows the game's calm ground, not black.
    eng::Node& background = ViewKit::Screen(scene, "Background");
    background.AddComponent<eng::Image>().color = ViewKit::Palette::background;

    Screens screens;
    screens.menu = &MenuViews::BuildMenu(scene);
    screens.level = &SetupViews::BuildLevel(scene);
    screens.tipOnePlayer = &SetupViews::BuildOnePlayer(scene);
    screens.tipTowPlayer = &SetupViews::BuildTowPlayer(scene);
    screens.game = &GameViews::BuildGame(scene);
    screens.tipGameScore = &ResultViews::BuildGameScore(scene);
    screens.tipOptions = &MenuViews::BuildOptions(scene);
    screens.tipRate = &ResultViews::BuildRate(scene);
    return screens;
}
