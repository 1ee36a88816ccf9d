// The scene as the painter sees it: canvas fitting, draw order, opacity, rotation, focus ring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CanvasView.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "support/TestScene.h"

namespace {
using eng::render::CanvasView;
using eng::render::DrawCommand;
using eng::render::DrawList;

// Checks the two steps between a scene and its pixels: fitting the canvas into a window, and
// turning the node tree into a flat list of draw commands. The list tests build a small scene,
// call DrawList::Build and read the commands by index, so the order of creation matters. Build
// reads the current state of nodes and controls, and a frame is run only where pointer input has
// to be handled first. Expected sizes, colours and positions are worked out by hand from the
// values set on the nodes.
TEST(CanvasViewTest, FitsUniformlyAndLetterboxes) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    // The scale is the smaller of the two ratios, and the space left over is split evenly. For
    // 1280 x 1024 the ratios are 1.78 and 0.8, so the canvas is 720 * 0.8 = 576 wide and each bar
    // is (1280 - 576) / 2 = 352. For 720 x 1600 the bars are (1600 - 1280) / 2 = 160.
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
        // There and back must give the same point, so pointer positions and drawing agree under
        // every scale and offset in the table.
        const eng::Vec2 back = view.ToCanvas(view.ToPixel({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

TEST(CanvasViewTest, DegenerateWindowDoesNotDivideByZero) {
    // A window of no size would give a scale of 0, and going back to canvas coordinates would then
    // have no finite answer. The scale has to stay above zero.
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
    // One of three ways to be left out here: an inactive node, a text with nothing in it, and a
    // disabled image on an active node.
    hidden.SetActive(false);
    eng::Node& emptyText = a.CreateChild("empty");
    emptyText.AddComponent<eng::Text>();
    eng::Node& b = scene.CreateNode("b");
    b.AddComponent<eng::Image>().sprite = "art/o.svg";
    eng::Node& off = scene.CreateNode("off");
    off.AddComponent<eng::Image>().SetEnabled(false);

    const auto list = DrawList::Build(scene);
    // Three commands from six nodes. The assert stops the test here, before the indexes below
    // could run past a shorter list.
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
    // The panel has no image and so no command of its own, yet its alpha still counts for what
    // lies below it.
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
    // 200 * 0.5 * 0.5 = 50. The other two images are missing for different reasons: one has a node
    // alpha of 0, the other a colour alpha of 0.
    EXPECT_EQ(list[0].color.a, 50);
}

TEST_F(DrawListTest, ScaleShrinksTheDrawnSizeButNotTheLayoutSize) {
    eng::Node& node = scene.CreateNode("dialog");
    node.sizeDelta = {200, 100};
    node.localScale = {0.5f, 0.5f};
    node.AddComponent<eng::Image>().cornerRadius = 20;
    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 1u);
    // The drawn size is 200 x 100 times 0.5, and the corner radius shrinks with it from 20 to 10.
    // The layout size keeps the unscaled values. The centre does not move, since the node scales
    // about its middle.
    EXPECT_EQ(list[0].size, (eng::Vec2{100, 50}));
    EXPECT_EQ(list[0].layoutSize, (eng::Vec2{200, 100}));
    EXPECT_FLOAT_EQ(list[0].cornerRadius, 10);
    EXPECT_EQ(list[0].centre, (eng::Vec2{360, 640}));
}

TEST_F(DrawListTest, RotationTurnsChildrenAboutTheParentsPivot) {
    // A line of length 200 from the canvas centre, turned a quarter turn: its child at the far
    // end ends up straight above the centre.
    eng::Node& line = scene.CreateNode("line");
    // The pivot is the middle of the left end, so that end stays at the canvas centre while the
    // rest of the line swings round it.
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
    // The middle of the line is 100 from the pivot, and a quarter turn with y up takes it from the
    // right to straight above: 640 + 100 = 740. The tip is anchored to the far end, 200 away,
    // hence 840 further down.
    EXPECT_NEAR(list[0].centre.y, 740, 1e-3);
    EXPECT_FLOAT_EQ(list[0].rotation, 90);
    EXPECT_NEAR(list[1].centre.x, 360, 1e-3);
    EXPECT_NEAR(list[1].centre.y, 840, 1e-3);
    // The tip sets no rotation itself; it takes the 90 degrees from its parent.
    EXPECT_FLOAT_EQ(list[1].rotation, 90);
}

TEST_F(DrawListTest, FocusRingFollowsItsScreenOnlyForKeyboardFocus) {
    eng::EventSystem& events = eng::EventSystem::Install(scene);
    eng::Node& a = scene.CreateNode("a");
    a.AddComponent<eng::Image>();
    auto& button = a.AddComponent<eng::Button>();
    scene.CreateNode("later").AddComponent<eng::Image>();

    // The second argument says whether the focus is to be shown. Without it only the two images
    // are listed, although the button does have the focus.
    events.SetFocus(&button, false);
    EXPECT_EQ(DrawList::Build(scene).size(), 2u);
    events.SetFocus(&button, true);
    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 3u);
    // Right after the focused control's screen, so whatever is shown over that screen covers it.
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::focusRing);
    EXPECT_EQ(list[1].node, &a);
    EXPECT_GT(list[1].size.x, 100.0f);  // around the control, not on it
    EXPECT_EQ(list[2].node->Name(), "later");
    // The focused node takes both its image and its ring out of the list, which leaves the image
    // of the later node.
    a.SetActive(false);
    EXPECT_EQ(DrawList::Build(scene).size(), 1u);
}

TEST_F(DrawListTest, FocusRingTakesTheFacesShapeAndIsNotDrawnUnderADimLayer) {
    eng::EventSystem& events = eng::EventSystem::Install(scene);
    struct Case {
        const char* name;
        float cornerRadius;
        const char* sprite;
        float expected;  // the ring's radius: the face's, widened by the ring's distance
    };
    // The inset is negative because the ring lies outside the control. Turned round, it is the
    // distance that is added to the radius of the face.
    const float grow = -DrawList::kFocusInset;
    // A plain face passes its own radius on, so 0 leaves just the distance. A picture has no
    // corner radius set, yet counts as 50.
    const Case cases[] = {
        {"rounded button", 22, "", 22 + grow},
        {"square list item", 0, "", grow},
        {"picture (a star)", 0, "art/star_off.svg", 50 + grow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node& node = scene.CreateNode(c.name);
        auto& face = node.AddComponent<eng::Image>();
        face.cornerRadius = c.cornerRadius;
        face.sprite = c.sprite;
        events.SetFocus(&node.AddComponent<eng::Button>(), true);
        const auto list = DrawList::Build(scene);
        // The ring can be read from the end of the list because the focused node is the only one
        // in the scene at that moment.
        ASSERT_EQ(list.back().kind, DrawCommand::Kind::focusRing);
        EXPECT_FLOAT_EQ(list.back().cornerRadius, c.expected);
        // Removes the node, its button and its face, so the next case starts without an older
        // focused control.
        node.Destroy();
    }
    // A cell: its button node has no face of its own; the face is a child inset by 3.
    eng::Node& cell = scene.CreateNode("cell");
    eng::Node& face = cell.CreateChild("Face");
    face.Stretch();
    // On a stretched node the size is relative to the parent: 6 less in each direction leaves a
    // gap of 3 on every side.
    face.sizeDelta = {-6, -6};
    face.AddComponent<eng::Image>().cornerRadius = 10;
    events.SetFocus(&cell.AddComponent<eng::Button>(), true);
    // The ring goes round the cell, not round the smaller face, so the gap of 3 is added to the
    // face's radius of 10 before the ring's own distance.
    EXPECT_FLOAT_EQ(DrawList::Build(scene).back().cornerRadius, 10 + 3 + grow);

    // A dim layer that takes the pointer opens over the focused control: no ring at all.
    eng::Node& dim = scene.CreateNode("dim");
    dim.Stretch();
    auto& shade = dim.AddComponent<eng::Image>();
    shade.color = {0, 0, 0, 120};
    // The cell keeps the focus that was set above. What takes the ring away is the layer in front
    // of it that catches the pointer.
    shade.raycastTarget = true;
    for (const DrawCommand& cmd : DrawList::Build(scene))
        EXPECT_NE(cmd.kind, DrawCommand::Kind::focusRing);
}

TEST_F(DrawListTest, ControlFacesShadeWithTheControlsState) {
    eng::EventSystem::Install(scene);
    eng::Node& node = scene.CreateNode("button");
    // Anchored to the bottom left corner, so the position is a plain canvas coordinate and the
    // pointer events below can use the same numbers.
    node.SetAnchors({0, 0});
    node.anchoredPosition = {100, 100};
    auto& face = node.AddComponent<eng::Image>();
    face.color = {200, 100, 50, 255};
    face.followsControl = true;
    auto& button = node.AddComponent<eng::Button>();
    eng::Node& label = node.CreateChild("Label");
    auto& caption = label.AddComponent<eng::Text>();
    caption.text = "Play";
    caption.color = {10, 20, 30, 200};
    caption.followsControl = true;
    eng::Node& plain = scene.CreateNode("plain");
    auto& other = plain.AddComponent<eng::Image>();
    other.color = {200, 100, 50, 255};

    // Builds a new list on each call, so every check sees the present state. The order is that of
    // the tree: face, caption, then the plain image.
    auto colours = [&] {
        const auto list = DrawList::Build(scene);
        return std::vector<eng::Color>{list[0].color, list[1].color, list[2].color};
    };
    const eng::Color normal{200, 100, 50, 255};
    EXPECT_EQ(colours()[0], normal);
    scene.GetInput().PushPointer({eng::PointerEvent::Type::move, {100, 100}, 0});
    Frames(1);
    // Each colour channel is multiplied and alpha is left alone: 200, 100 and 50 times 0.92 give
    // 184, 92 and 46. Pressed, the same values times 0.82 give 164, 82 and 41.
    EXPECT_EQ(colours()[0], (eng::Color{184, 92, 46, 255})) << "hovered: 0.92";
    EXPECT_EQ(colours()[2], normal) << "an image that does not follow a control";
    scene.GetInput().PushPointer({eng::PointerEvent::Type::down, {100, 100}, 0});
    Frames(1);
    EXPECT_EQ(colours()[0], (eng::Color{164, 82, 41, 255})) << "pressed: 0.82";
    scene.GetInput().PushPointer({eng::PointerEvent::Type::up, {100, 100}, 0});
    Frames(1);
    // No frame follows this line, so the list must read the control's state directly. The pointer
    // still rests on the button, yet hover shading no longer applies.
    button.interactable = false;
    const auto off = colours();
    EXPECT_EQ(off[0], (eng::Color{200, 100, 50, 128})) << "switched off: faded, not shaded";
    // Text fades less than its face: 200 * 0.75 = 150 here, against 255 * 0.5, rounded to 128, for
    // the image.
    EXPECT_EQ(off[1], (eng::Color{10, 20, 30, 150}));
}

TEST_F(DrawListTest, AnOutlinedImageIsARingOfItsThickness) {
    eng::Node& node = scene.CreateNode("mark");
    node.sizeDelta = {100, 100};
    node.localScale = {0.5f, 0.5f};
    auto& ring = node.AddComponent<eng::Image>();
    ring.outline = 8;
    ring.cornerRadius = 10;
    const auto list = DrawList::Build(scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::ring);
    // Thickness and corner radius are lengths, so both follow the node's scale of 0.5: 8 becomes 4
    // and 10 becomes 5.
    EXPECT_FLOAT_EQ(list[0].thickness, 4);
    EXPECT_FLOAT_EQ(list[0].cornerRadius, 5);
}

}  // namespace
