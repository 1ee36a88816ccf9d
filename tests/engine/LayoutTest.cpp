// Rect layout: anchors, pivots, sizes and scale.
#include <gtest/gtest.h>

#include "engine/Scene.h"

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
