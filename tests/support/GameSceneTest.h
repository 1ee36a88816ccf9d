#pragma once
// A fresh game scene for one test: every screen, the controller, an in-memory store, no
// configured data dir, and helpers that act as the player does (clicks through hit testing,
// keys in the next frame).
#include <string>
#include <string_view>
#include <vector>

#include "app/GameContrl.h"
#include "app/GameScene.h"
#include "app/SceneReport.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/DesktopActivity.h"
#include "support/DesktopRecorder.h"
#include "support/InputDriver.h"
#include "support/TestScene.h"

class GameSceneTest : public SceneTest {
  protected:
    GameSceneTest() {
        eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
        test::ClearRecorded();
        test::ClearRecorded();
        DesktopActivity::Configure({});
    }

    GameContrl& Build() {
        ctrl = &GameScene::Build(scene);
        return *ctrl;
    }
    // Builds the game and runs until the menu's show has finished.
    GameContrl& BuildAndStart() {
        Build();
        Frames(2);
        return *ctrl;
    }

    eng::Node& At(std::string_view path) {
        eng::Node* node = scene.FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    // A press and release at the centre of the node, in the next frame.
    void Click(std::string_view path) {
        test::QueueClick(scene, At(path));
        Frames(1);
    }
    void Key(eng::Key key) {
        scene.GetInput().PushKey(key);
        Frames(1);
    }
    // Long enough for any dialog animation to finish.
    void Settle() { loop.RunFor(0.5); }

    std::vector<std::string> Dialogs() const { return SceneReport::ActiveDialogs(scene); }

    GameContrl* ctrl = nullptr;
};
