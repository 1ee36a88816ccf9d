// Tween plays: forward, reverse, from where they stand, disabling at the end.
#include "engine/widgets/TweenPlayer.h"

#include <gtest/gtest.h>

#include "support/TestScene.h"

namespace {

class TweenPlayerTest : public SceneTest {
  protected:
    // The member initialisers run in declaration order, so node must stay declared before tween.
    // The component is left disabled, so no test finds it already playing.
    TweenPlayerTest()
        : node(scene.CreateNode("tip")), tween(node.AddComponent<eng::TweenPlayer>()) {
        tween.duration = 0.5f;
        tween.ease = eng::TweenPlayer::Ease::linear;
        tween.TweenPosition({0, 0}, {100, 0});
        tween.SetEnabled(false);
    }
    eng::Node& node;
    eng::TweenPlayer& tween;
};

TEST_F(TweenPlayerTest, ForwardReachesTheEndAndDisablesItself) {
    tween.PlayForward();
    EXPECT_TRUE(tween.IsRunning());
    // A frame is 1/60 s, so 15 frames are 0.25 s, half of the 0.5 s duration: x is 50.
    Frames(15);
    EXPECT_NEAR(node.anchoredPosition.x, 50.0f, 0.01f);
    EXPECT_TRUE(tween.IsRunning());
    Frames(15);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 100.0f);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(TweenPlayerTest, ReverseRunsBackFromWhereItStands) {
    tween.PlayForward();
    Frames(15);
    tween.PlayReverse();
    // The way back from 50 takes 15 frames too. The test looks one frame before and one after
    // that, so rounding in the summed frame times cannot decide it.
    Frames(14);
    EXPECT_TRUE(tween.IsRunning());
    Frames(2);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 0.0f);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(TweenPlayerTest, PlayingTowardsWhereItAlreadyIsFinishesAtOnce) {
    // Puts the tween at its end without playing it.
    tween.Sample(1.0f);
    tween.PlayForward();
    Frames(1);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 100.0f);
}

TEST_F(TweenPlayerTest, ARunningTweenAsksForFrames) {
    Frames(1);
    EXPECT_FALSE(scene.NeedsFrame());
    tween.PlayForward();
    EXPECT_TRUE(scene.NeedsFrame());
}

}  // namespace
