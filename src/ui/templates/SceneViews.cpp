/*
 * Assembles the whole interface in one pass: the view templates, then the background, then the
 * eight dialogs, each builder adding a top-level node to the scene. The order of the calls decides
 * what lies over what, so moving one changes which dialog covers another.
 */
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

GameScreens SceneViews::BuildAll(eng::Scene& scene) {
    PrefabViews::RegisterAll();
    // Under every screen, so a screen fading out shows the game's calm ground, not black.
    eng::Node& background = ViewKit::Screen(scene, "Background");
    background.AddComponent<eng::Image>().color = ViewKit::Palette::background;

    // These are plain addresses of components living in the scene's tree, so the result must not
    // be used after those nodes are gone.
    GameScreens screens;
    screens.uiMenu = &MenuViews::BuildMenu(scene);
    screens.uiLevel = &SetupViews::BuildLevel(scene);
    screens.uiTipOnePlayer = &SetupViews::BuildOnePlayer(scene);
    screens.uiTipTowPlayer = &SetupViews::BuildTowPlayer(scene);
    screens.uiGame = &GameViews::BuildGame(scene);
    screens.uiTipGameScore = &ResultViews::BuildGameScore(scene);
    screens.uiTipOptions = &MenuViews::BuildOptions(scene);
    screens.uiTipRate = &ResultViews::BuildRate(scene);
    return screens;
}
