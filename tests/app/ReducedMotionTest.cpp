// Reduced motion shortens the dialogs' animations to a 0.1 s fade and makes pieces appear at
// once, but the game's own waits keep their time and the screen flows their order: a screen that
// leads on closes first and the next one is shown from its close, and the computer plays half a
// second after the game screen has opened, as in full motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UIDialog.h"
#include "engine/widgets/TweenPlayer.h"
#include "support/GameSceneTest.h"

namespace {

class ReducedMotionTest : public GameSceneTest {
  protected:
    std::string Cells() {
        const auto state = SceneReport::State(scene);
        return state.contains("game") ? state["game"].value("cells", "") : "";
    }
    // Runs frames until `done` holds (at most `seconds`); the scene time it took.
    template <class Done>
    double Until(Done done, double seconds = 3.0) {
        const double start = scene.Time();
        while (!done() && scene.Time() - start < seconds)
            Frames(1);
        return scene.Time() - start;
    }
};

TEST_F(ReducedMotionTest, DialogsFadeInATenthWhileTheFlowsAndTheComputersHalfSecondKeepTheirs) {
    BuildAndStart();
    scene.GetAppearance().Set({false, false, true});
    Settle();
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"UIMenu"});
    EXPECT_FLOAT_EQ(At("UIMenu").GetComponent<UIDialog>()->aniDialog->PlaySeconds(), 0.1f);

    // The menu fades out first; the level list is shown from its close, 0.1 s on.
    Click("UIMenu/Levels");
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"UIMenu"});
    const double closed = Until([&] { return Dialogs() == std::vector<std::string>{"UILevel"}; });
    EXPECT_NEAR(closed, 0.1, 1.5 / 60.0);

    // A fresh store's first round opens with the computer: its piece comes half a second after
    // the game screen has opened (its board built), not sooner for the shorter fade.
    Settle();
    Click("UILevel/Bars/0");
    Until([&] { return scene.FindPath("UIGame/Board/0") != nullptr; });
    ASSERT_NE(scene.FindPath("UIGame/Board/0"), nullptr) << "the board was never built";
    const double answered = Until([&] { return Cells().find('X') != std::string::npos; });
    EXPECT_GE(answered, 0.5 - 1e-6);
    EXPECT_LT(answered, 0.5 + 2.5 / 60.0);
    // The piece is there at once, at its full size.
    const eng::Node* piece =
        scene.FindPath("UIGame/Board/" + std::to_string(Cells().find('X')) + "/Xpieces");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->localScale, (eng::Vec2{1.0f, 1.0f}));
}

}  // namespace
