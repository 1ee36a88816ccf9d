#include "app/GameScene.h"

#include "app/GameContrl.h"
#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/prefs/PreferenceRetry.h"
#include "engine/widgets/EventSystem.h"
#include "ui/templates/HelpViews.h"
#include "ui/templates/NoticeViews.h"
#include "ui/templates/SceneViews.h"
#include "ui/templates/ScreenShape.h"
#include "ui/templates/StylePalettes.h"
#include "ui/templates/ViewKit.h"

GameContrl& GameScene::Build(eng::Scene& scene) {
    eng::EventSystem::Install(scene).focusColor = ViewKit::Palette::focus;
    // The canvas takes the window's shape; the screens lay themselves out for it.
    scene.SetCanvasRule(ScreenShape::CanvasFor);
    scene.SetMinTextPixels(ScreenShape::kMinTextPixels);
    scene.SetLetterboxColor(ViewKit::Palette::letterbox);
    scene.SetBackgroundColor(ViewKit::Palette::background);
    // Every colour is drawn in the look the desktop asks for, and again at every change of it.
    StylePalettes::Follow(scene);
    const GameScreens screens = SceneViews::BuildAll(scene);

    // The screens exist before the controller, which closes them all when it is created.
    eng::Node& root = scene.CreateNode("GameContrl");
    // The clips are set after the sources are attached, so an enabled music source starts at
    // its first frame, after the controller's start has applied the saved switches.
    auto& music = root.CreateChild("Music").AddComponent<eng::AudioSource>();
    music.clip = kMusicClip;
    music.loop = true;
    music.volume = 0.5f;
    auto& sound = root.CreateChild("Sound").AddComponent<eng::AudioSource>();
    sound.clip = kSoundClip;
    sound.playOnActivate = false;

    GameContrl::SceneRefs refs;
    refs.music = &music;
    refs.sound = &sound;
    refs.screens = screens;
    GameContrl& controller = root.AddComponent<GameContrl>(refs);
    // Saving that waits for another program's lock is retried beside the frames.
    root.AddComponent<eng::PreferenceRetry>();
    // Over every screen: what the desktop could not do for the player.
    NoticeViews::BuildShortNotice(scene);
    // Last, so it lies over every screen (and the banners) and hears F1 from all of them.
    HelpViews::BuildHelp(scene, KINROW_VERSION);
    return controller;
}
