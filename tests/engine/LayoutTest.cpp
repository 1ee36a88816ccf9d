// Rect layout: anchors, pivots, sizes and scale.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/widgets/GridLayout.h"

TEST(LayoutTest, AnchorsPivotAndScaleGiveTheDrawnRect) {
    eng::Scene scene;
    scene.SetCanvasSize({720, 1280});
    eng::Node& full = scene.CreateNode("full");
    full.Stretch();
    EXPECT_EQ(full.LocalRect(), (eng::Rect{0, 0, 720, 1280}));

    eng::Node& box = full.CreateChild("box");
    box.SetAnchors({0.5f, 0.5f});
    box.sizeDelta = {100, 50};
    box.anchoredPosition = {10, -20};
    EXPECT_EQ(box.LocalRect(), (eng::Rect{320, 595, 100, 50}));

    box.localScale = {2, 2};
    EXPECT_EQ(box.WorldRect(), (eng::Rect{270, 570, 200, 100}));
    eng::Node& inner = box.CreateChild("inner");
    inner.Stretch();
    EXPECT_EQ(inner.WorldRect(), box.WorldRect());

    box.pivot = {0, 1};
    box.localScale = {1, 1};
    box.anchoredPosition = {0, 0};
    EXPECT_EQ(box.LocalRect(), (eng::Rect{360, 590, 100, 50}));
}

namespace {
// Counts the layout passes that reach it.
class LayoutCounter : public eng::Component {
  public:
    int passes = 0;

  protected:
    void OnLayout() override { ++passes; }
};
}  // namespace

// The scene lays out before input and before drawing, and only when the tree changed: a child
// added to a grid is in its cell when the next frame's input is dispatched and when it is drawn,
// and a frame in which nothing changed runs no pass at all.
TEST(LayoutTest, TheLayoutPassRunsBeforeInputAndDrawingOnlyWhenTheTreeChanged) {
    eng::Scene scene;
    eng::Node& board = scene.CreateNode("board");
    board.sizeDelta = {300, 300};
    auto& grid = board.AddComponent<eng::GridLayout>();
    grid.cellSize = {100, 100};
    grid.columns = 3;
    auto& counter = scene.CreateNode("counter").AddComponent<LayoutCounter>();
    board.CreateChild("0");

    eng::Vec2 seenByInput{-1, -1};
    scene.SetEventDispatcher([&](eng::Scene& s) {
        if (eng::Node* second = s.FindPath("board/1")) seenByInput = second->anchoredPosition;
    });
    scene.Step(1.0 / 60.0);
    EXPECT_EQ(counter.passes, 1);  // the tree was built before the frame

    // A child added between frames is placed before the frame's input and drawing see it.
    eng::Vec2 seenByDraw{-1, -1};
    board.CreateChild("1");
    scene.Step(1.0 / 60.0, [&] { seenByDraw = scene.FindPath("board/1")->anchoredPosition; });
    EXPECT_EQ(seenByInput, (eng::Vec2{150, -50}));
    EXPECT_EQ(seenByDraw, (eng::Vec2{150, -50}));
    const int passes = counter.passes;

    // Nothing changed: no pass.
    scene.Step(1.0 / 60.0);
    scene.Step(1.0 / 60.0);
    EXPECT_EQ(counter.passes, passes);
    // A grid's own settings changed alone: the pass runs when asked for.
    grid.columns = 1;
    scene.MarkLayoutDirty();
    scene.Step(1.0 / 60.0);
    EXPECT_EQ(scene.FindPath("board/1")->anchoredPosition, (eng::Vec2{50, -150}));
}
