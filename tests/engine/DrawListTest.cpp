// The scene as the painter sees it: canvas fitting, draw order, opacity, rotation, focus ring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CanvasView.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "support/TestScene.h"

namespace {
using eng::render::CanvasView;
using eng::render::DrawCommand;
using eng::render::DrawList;

TEST(CanvasViewTest, FitsUniformlyAndLetterboxes) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {720, 1280, 1.0f, 0.0f, 0.0f},     // exact
        {1280, 1024, 0.8f, 352.0f, 0.0f},  // wide: bars left and right
        {720, 1600, 1.0f, 0.0f, 160.0f},   // tall: bars top and bottom
        {360, 640, 0.5f, 0.0f, 0.0f},      // smaller, same shape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const CanvasView view = CanvasView::Fit({720, 1280}, c.w, c.h);
        EXPECT_FLOAT_EQ(view.scale, c.scale);
        EXPECT_FLOAT_EQ(view.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(view.offsetY, c.offsetY);
        // The canvas's top-left corner (0, 1280 with y up) is the canvas area's first pixel.
        const eng::Vec2 topLeft = view.ToPixel({0, 1280});
        EXPECT_FLOAT_EQ(topLeft.x, c.offsetX);
        EXPECT_FLOAT_EQ(topLeft.y, c.offsetY);
        const eng::Vec2 back = view.ToCanvas(view.ToPixel({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

TEST(CanvasViewTest, DegenerateWindowDoesNotDivideByZero) {
    const CanvasView view = CanvasView::Fit({720, 1280}, 0, 0);
    EXPECT_GT(view.scale, 0.0f);
    const eng::Vec2 p = view.ToCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

class DrawListTest : public SceneTest {};

TEST_F(DrawListTest, ActiveNodesInTreeOrderWithTheirImagesAndTexts) {
    eng::Node& a = scene.CreateNode("a");
    a.AddComponent<eng::Image>().color = {10, 20, 30, 255};
    eng::Node& label = a.CreateChild("label");
    label.AddComponent<eng::Text>().text = "Play";
    eng::Node& hidden = a.CreateChild("hidden");
    hidden.AddComponent<eng::Image>();
    hidden.SetActive(false);
    eng::Node& emptyText = a.CreateChild("empty");
    emptyText.AddComponent<eng::Text>();
    eng::Node& b = scene.CreateNode("b");
    b.AddComponent<eng::Image>().sprite = "art/o.svg";
    eng::Node& off = scene.CreateNode("off");
    off.AddComponent<eng::Image>().SetEnabled(false);

    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].node, &a);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::box);
    EXPECT_EQ(list[1].node, &label);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::text);
    EXPECT_EQ(list[1].text, "Play");
    EXPECT_EQ(list[2].node, &b);
    EXPECT_EQ(list[2].kind, DrawCommand::Kind::image);
    EXPECT_EQ(list[2].sprite, "art/o.svg");
}

TEST_F(DrawListTest, OpacityMultipliesDownTheTreeAndInvisibleThingsAreLeftOut) {
    eng::Node& panel = scene.CreateNode("panel");
    panel.alpha = 0.5f;
    eng::Node& child = panel.CreateChild("child");
    child.alpha = 0.5f;
    child.AddComponent<eng::Image>().color = {255, 255, 255, 200};
    eng::Node& gone = scene.CreateNode("gone");
    gone.alpha = 0.0f;
    gone.AddComponent<eng::Image>();
    scene.CreateNode("clear").AddComponent<eng::Image>().color = {1, 2, 3, 0};

    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].color.a, 50);
}

TEST_F(DrawListTest, ScaleShrinksTheDrawnSizeButNotTheLayoutSize) {
    eng::Node& node = scene.CreateNode("dialog");
    node.sizeDelta = {200, 100};
    node.localScale = {0.5f, 0.5f};
    node.AddComponent<eng::Image>().cornerRadius = 20;
    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].size, (eng::Vec2{100, 50}));
    EXPECT_EQ(list[0].layoutSize, (eng::Vec2{200, 100}));
    EXPECT_FLOAT_EQ(list[0].cornerRadius, 10);
    EXPECT_EQ(list[0].centre, (eng::Vec2{360, 640}));
}

TEST_F(DrawListTest, RotationTurnsChildrenAboutTheParentsPivot) {
    // A line of length 200 from the canvas centre, turned a quarter turn: its child at the far
    // end ends up straight above the centre.
    eng::Node& line = scene.CreateNode("line");
    line.pivot = {0, 0.5f};
    line.sizeDelta = {200, 10};
    line.rotation = 90;
    line.AddComponent<eng::Image>();
    eng::Node& tip = line.CreateChild("tip");
    tip.SetAnchors({1, 0.5f});
    tip.sizeDelta = {20, 20};
    tip.AddComponent<eng::Image>();

    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0].centre.x, 360, 1e-3);
    EXPECT_NEAR(list[0].centre.y, 740, 1e-3);
    EXPECT_FLOAT_EQ(list[0].rotation, 90);
    EXPECT_NEAR(list[1].centre.x, 360, 1e-3);
    EXPECT_NEAR(list[1].centre.y, 840, 1e-3);
    EXPECT_FLOAT_EQ(list[1].rotation, 90);
}

TEST_F(DrawListTest, FocusRingIsDrawnLastOnlyForKeyboardFocus) {
    eng::EventSystem& events = eng::EventSystem::Install(scene);
    eng::Node& a = scene.CreateNode("a");
    a.AddComponent<eng::Image>();
    auto& button = a.AddComponent<eng::Button>();
    scene.CreateNode("later").AddComponent<eng::Image>();

    events.SetFocus(&button, false);
    EXPECT_EQ(DrawList::Build(scene).size(), 2u);
    events.SetFocus(&button, true);
    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().kind, DrawCommand::Kind::focusRing);
    EXPECT_EQ(list.back().node, &a);
    EXPECT_GT(list.back().size.x, 100.0f);  // around the control, not on it
    a.SetActive(false);
    EXPECT_EQ(DrawList::Build(scene).size(), 1u);
}

}  // namespace
