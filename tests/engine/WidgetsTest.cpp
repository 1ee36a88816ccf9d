// Toggles, drop-downs and the grid layout, driven through the event system like a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "support/TestScene.h"

namespace {

class WidgetsTest : public SceneTest {
  protected:
    WidgetsTest() : events(eng::EventSystem::Install(scene)) {}

    // Press and release go into the queue together and the one frame handles both, so a click's
    // effects are there when this returns.
    void Click(eng::Vec2 at) {
        scene.GetInput().PushPointer({eng::PointerEvent::Type::down, at, 0});
        scene.GetInput().PushPointer({eng::PointerEvent::Type::up, at, 0});
        Frames(1);
    }
    void Click(const eng::Node& node) { Click(node.WorldRect().Center()); }
    void Key(eng::Key key) {
        scene.GetInput().PushKey(key);
        Frames(1);
    }

    // Stands at the centre of the 720 x 1280 canvas, covering x 160 to 560 and y 600 to 680. The
    // Label child is where the caption is shown, and Caption reads it back from there without
    // checking for null.
    eng::Dropdown& MakeDropdown(std::vector<std::string> texts) {
        eng::Node& node = scene.CreateNode("Size");
        node.SetAnchors({0.5f, 0.5f});
        node.sizeDelta = {400, 80};
        node.CreateChild("Label").AddComponent<eng::Text>();
        auto& dropdown = node.AddComponent<eng::Dropdown>();
        for (auto& t : texts)
            dropdown.Options().push_back({t, ""});
        // The options were put straight into the list, so the caption has to be brought up to date
        // by hand.
        dropdown.RefreshShownValue();
        dropdown.AddListener([this](int v) { changes.push_back(v); });
        return dropdown;
    }
    std::string Caption(const eng::Dropdown& d) {
        return d.GetNode().FindChild("Label")->GetComponent<eng::Text>()->text;
    }

    eng::EventSystem& events;
    std::vector<int> changes;
};

TEST_F(WidgetsTest, ToggleNotifiesEveryChangeAlsoFromCodeAndShowsItsCheckmark) {
    eng::Node& node = scene.CreateNode("Music");
    node.SetAnchors({0, 0});
    node.anchoredPosition = {100, 100};
    eng::Node& mark = node.CreateChild("Checkmark");
    auto& toggle = node.AddComponent<eng::Toggle>();
    std::vector<bool> seen;
    toggle.AddListener([&](bool on) { seen.push_back(on); });

    // A new toggle is on, so this first call is a change and is reported as false.
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);  // no change, no notice
    EXPECT_FALSE(mark.ActiveSelf());
    Click(node);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    Click(node);
    // The two clicks switched it on and off again, so this is a change too and gives the fourth
    // entry.
    toggle.SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

TEST_F(WidgetsTest, ToggleStateSetBeforeItsCheckmarkExistedIsShownAtStart) {
    eng::Node& node = scene.CreateNode("Sound");
    auto& toggle = node.AddComponent<eng::Toggle>();
    // There is no checkmark to hide yet. The child made next starts out active, and the frame has
    // to apply the state to it.
    toggle.SetIsOn(false);
    eng::Node& mark = node.CreateChild("Checkmark");
    Frames(1);
    EXPECT_FALSE(mark.ActiveSelf());
}

TEST_F(WidgetsTest, NonInteractableToggleIgnoresClicksButNotCode) {
    eng::Node& node = scene.CreateNode("Sound");
    auto& toggle = node.AddComponent<eng::Toggle>();
    toggle.interactable = false;
    Click(node);
    EXPECT_TRUE(toggle.IsOn());
    toggle.SetIsOn(false);
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(WidgetsTest, DropdownOpensAListOverEverythingAndChoosingAnItemSetsTheValue) {
    eng::Dropdown& dropdown = MakeDropdown({"3 x 3", "4 x 4", "5 x 5"});
    EXPECT_EQ(Caption(dropdown), "3 x 3");
    Click(dropdown.GetNode());
    ASSERT_TRUE(dropdown.IsOpen());
    eng::Node* list = dropdown.ListNode();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(scene.Root(scene.RootCount() - 1), list);  // drawn last, so over everything
    for (int i = 0; i < 3; ++i) {
        eng::Node* item = list->FindDescendant("Item " + std::to_string(i));
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->GetComponent<eng::Button>(), nullptr);
    }
    Click(*list->FindDescendant("Item 2"));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(Caption(dropdown), "5 x 5");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // IsOpen is false right after the click; the list's node gets one more frame before it must be
    // gone from the roots.
    Frames(1);
    EXPECT_EQ(scene.FindRoot("Dropdown List"), nullptr);
}

TEST_F(WidgetsTest, DropdownChoosingTheSameItemClosesWithoutANotice) {
    eng::Dropdown& dropdown = MakeDropdown({"a", "b"});
    Click(dropdown.GetNode());
    Click(*dropdown.ListNode()->FindDescendant("Item 0"));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetsTest, DropdownClickOutsideTheListClosesItWithoutAChange) {
    eng::Node& behind = scene.CreateNode("behind");
    behind.SetAnchors({0, 0});
    behind.anchoredPosition = {60, 60};
    int behindClicks = 0;
    behind.AddComponent<eng::Button>().AddListener([&] { ++behindClicks; });
    eng::Dropdown& dropdown = MakeDropdown({"a", "b"});
    Click(dropdown.GetNode());
    ASSERT_TRUE(dropdown.IsOpen());
    // This point lies on the button behind and outside the list, which opens around the centre of
    // the canvas.
    Click({60, 60});
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(behindClicks, 0);  // the outside click only closes the list
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetsTest, DropdownListStaysInsideItsBoundsAndBesideTheDropdownWhenItCan) {
    // The drop-down is 400 x 80; the panel holds its items 8 units inside and keeps 12 units
    // from the edges of its bounds (the canvas, or the card the drop-down lies on).
    enum class Side { below, above, over };
    struct Case {
        const char* what;
        eng::Vec2 anchor;    // the drop-down's anchor on the canvas or card
        eng::Vec2 cardSize;  // 0: no bounds, the canvas
        int options;
        Side side;
        float itemHeight;  // 0: shorter than the drop-down, at least 55 % of it
    };
    // A full list of n items is n * 80 + 16 high, 576 for seven. On the 900 high card at 0.9 the
    // drop-down's lower edge is at 770, which leaves room. At 0.68 it is at 572, and less the 12
    // units of margin 560 remain, so the items shrink a little. On the 700 high card it is at 310:
    // 298 units would need items of about 40, under the limit of 44 (55 % of 80), so the list lies
    // over the drop-down at full size.
    const Case cases[] = {
        {"near the canvas's bottom opens upwards", {0.5f, 0.02f}, {}, 4, Side::above, 80.0f},
        {"near the canvas's top opens downwards", {0.5f, 0.98f}, {}, 4, Side::below, 80.0f},
        {"more items than the canvas holds",
         {0.5f, 0.5f},
         {},
         30,
         Side::over,
         (1280.0f - 24.0f - 16.0f) / 30.0f},
        {"on a card with room below", {0.5f, 0.9f}, {600, 900}, 7, Side::below, 80.0f},
        {"on a card with a little too little room",
         {0.5f, 0.68f},
         {600, 900},
         7,
         Side::below,
         0.0f},
        {"on a card with room on neither side", {0.5f, 0.5f}, {600, 700}, 7, Side::over, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> texts;
        for (int i = 0; i < c.options; ++i)
            texts.push_back(std::to_string(i));
        eng::Dropdown& dropdown = MakeDropdown(texts);
        // The canvas as a rectangle, with y growing upwards. Thirty items have 1280 - 24 - 16 =
        // 1240 units to share, about 41.3 each, so a list lying over the drop-down may go under
        // the 55 % that holds beside it.
        eng::Rect bounds{0, 0, 720, 1280};
        eng::Node* card = nullptr;
        if (c.cardSize.x > 0) {
            card = &scene.CreateNode("Card");
            card->SetAnchors({0.5f, 0.5f});
            card->sizeDelta = c.cardSize;
            dropdown.GetNode().SetParent(card);
            dropdown.SetListBounds(card);
            bounds = card->WorldRect();
        }
        // Set after the move to the card, since an anchor is a fraction of the parent: 0.9 means
        // 810 up a card 900 high.
        dropdown.GetNode().SetAnchors(c.anchor);
        dropdown.Activate();
        const eng::Rect at = dropdown.GetNode().WorldRect();
        const eng::Rect panel = dropdown.ListNode()->FindChild("Panel")->WorldRect();
        const eng::Rect item = dropdown.ListNode()->FindDescendant("Item 0")->WorldRect();
        EXPECT_GE(panel.y, bounds.y + 12.0f - 0.01f);
        EXPECT_LE(panel.y + panel.h, bounds.y + bounds.h - 12.0f + 0.01f);
        // 8 units above the items and 8 below; for the width likewise, 400 gives items of 384.
        EXPECT_NEAR(panel.h, item.h * float(c.options) + 16.0f, 0.01f);
        EXPECT_NEAR(item.w, at.w - 16.0f, 0.01f);
        if (c.itemHeight > 0)
            EXPECT_NEAR(item.h, c.itemHeight, 0.01f);
        else {
            EXPECT_LT(item.h, at.h);
            EXPECT_GE(item.h, at.h * 0.55f);
        }
        // y grows upwards, so below means that the panel's top edge is no higher than the
        // drop-down's lower edge, and over means that the two vertical ranges overlap.
        switch (c.side) {
            case Side::below:
                EXPECT_LE(panel.y + panel.h, at.y + 0.01f);
                break;
            case Side::above:
                EXPECT_GE(panel.y, at.y + at.h - 0.01f);
                break;
            case Side::over:
                EXPECT_LT(panel.y, at.y + at.h);
                EXPECT_GT(panel.y + panel.h, at.y);
                break;
        }
        (card ? *card : dropdown.GetNode()).Destroy();
        // The drop-down was destroyed with its list open; the list is a top-level node of its own
        // and must go as well, or it would stay for the next case.
        Frames(1);
        EXPECT_EQ(scene.FindRoot("Dropdown List"), nullptr);
    }
}

TEST_F(WidgetsTest, DropdownListCoversNothingBeyondItselfAndWearsTheDropdownsCorners) {
    eng::Node& behind = scene.CreateNode("behind");
    behind.Stretch();
    behind.AddComponent<eng::Image>().color = {236, 241, 245, 255};
    eng::Dropdown& dropdown = MakeDropdown({"a", "b", "c"});
    dropdown.GetNode().AddComponent<eng::Image>().cornerRadius = 22.0f;
    dropdown.listColor = {255, 255, 255, 255};
    dropdown.chosenColor = {214, 228, 245, 255};
    dropdown.SetValue(1);
    dropdown.Activate();
    const auto drawn = eng::render::DrawList::Build(scene);
    // What the open list adds to the drawing: its shadow, panel, items and their texts; no tint
    // over the screen.
    std::vector<const eng::render::DrawCommand*> added;
    // Climbs from each command's node to its root and keeps the command if the list is on the way.
    // A command without a node is passed over. The kept pointers refer into drawn, so it must stay
    // unchanged while they are used.
    for (const auto& cmd : drawn)
        for (const eng::Node* n = cmd.node; n; n = n->Parent())
            if (n == dropdown.ListNode()) added.push_back(&cmd);
    // A panel of three items is 400 x 256 = 102400, under the limit of 160000, while a tint over
    // the whole canvas would be 720 x 1280 = 921600.
    for (const auto* cmd : added)
        EXPECT_LT(cmd->size.x * cmd->size.y, 400.0f * 400.0f) << cmd->node->Name();
    const eng::Node& panel = *dropdown.ListNode()->FindChild("Panel");
    EXPECT_EQ(panel.GetComponent<eng::Image>()->cornerRadius, 22.0f);
    EXPECT_EQ(panel.GetComponent<eng::Image>()->color, dropdown.listColor);
    const eng::Node& chosen = *panel.FindChild("Item 1");
    EXPECT_EQ(chosen.GetComponent<eng::Image>()->color, dropdown.chosenColor);
    EXPECT_GT(chosen.GetComponent<eng::Image>()->cornerRadius, 0.0f);
    EXPECT_EQ(panel.FindChild("Item 0")->GetComponent<eng::Image>()->color, dropdown.listColor);
    // Still, a click beside the list closes it and reaches nothing beneath.
    Click({20, 20});
    EXPECT_FALSE(dropdown.IsOpen());
}

TEST_F(WidgetsTest, BackWithAListOpenClosesTheListAndReachesTheScreen) {
    eng::Dropdown& dropdown = MakeDropdown({"a", "b"});
    // A screen beneath that reads the back key in its tick, as the dialogs do.
    int backsSeen = 0;
    // Reads the key from the input itself rather than through the event system. seen is
    // dereferenced without a check, so it must be set before the first tick, as the line that adds
    // the component does.
    struct BackReader : eng::Component {
        int* seen = nullptr;
        void OnTick() override {
            if (GetScene().GetInput().KeyDown(eng::Key::back)) ++*seen;
        }
    };
    scene.CreateNode("Screen").AddComponent<BackReader>().seen = &backsSeen;
    Click(dropdown.GetNode());
    ASSERT_TRUE(dropdown.IsOpen());
    Key(eng::Key::back);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(backsSeen, 1) << "the same press reaches the screen beneath";
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetsTest, DropdownSetValueOutOfRangeChangesNothing) {
    eng::Dropdown& dropdown = MakeDropdown({"a", "b"});
    dropdown.SetValue(1);
    // 2 is one past the last index and -1 one before the first. Both are refused with a warning,
    // which the count of 2 below checks, and the value stays 1.
    dropdown.SetValue(2);
    dropdown.SetValue(-1);
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(Lines(eng::log::Level::warn).size(), 2u);
}

TEST_F(WidgetsTest, DropdownClosesWhenItsNodeIsDeactivated) {
    eng::Dropdown& dropdown = MakeDropdown({"a", "b"});
    dropdown.Activate();
    ASSERT_TRUE(dropdown.IsOpen());
    // No frame follows, so the deactivation itself has to close the list.
    dropdown.GetNode().SetActive(false);
    EXPECT_FALSE(dropdown.IsOpen());
}

TEST_F(WidgetsTest, DropdownByKeyboard) {
    eng::Dropdown& dropdown = MakeDropdown({"a", "b", "c"});
    Key(eng::Key::tab);
    ASSERT_EQ(events.Focused(), &dropdown);
    Key(eng::Key::enter);
    ASSERT_TRUE(dropdown.IsOpen());
    // The chosen item has the focus; move down one and take it.
    EXPECT_EQ(events.Focused()->GetNode().Name(), "Item 0");
    Key(eng::Key::down);
    EXPECT_EQ(events.Focused()->GetNode().Name(), "Item 1");
    Key(eng::Key::space);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(events.Focused(), &dropdown);
    EXPECT_TRUE(events.FocusVisible()) << "the ring comes back with the focus";
    // Picked with the mouse, the focus comes back too, without a ring.
    Click(dropdown.GetNode());
    ASSERT_TRUE(dropdown.IsOpen());
    Click(*dropdown.ListNode()->FindDescendant("Item 2"));
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(events.Focused(), &dropdown);
    EXPECT_FALSE(events.FocusVisible());
}

TEST_F(WidgetsTest, GridPlacesChildrenFromTheTopLeftRowByRow) {
    eng::Node& board = scene.CreateNode("board");
    board.SetAnchors({0.5f, 0.5f});
    board.sizeDelta = {720, 720};
    auto& grid = board.AddComponent<eng::GridLayout>();
    const int n = 9;
    const float c = 720.0f / float(n);
    grid.cellSize = {c, c};
    grid.columns = n;
    for (int i = 0; i < n * n; ++i)
        board.CreateChild(std::to_string(i));
    Frames(1);
    const eng::Rect area = board.WorldRect();
    // The four corners of the 9 x 9 grid, 0, 8, 72 and 80, and its middle. For 40 the column and
    // the row are both 4, so with cells of 80 the centre is at 4.5 * 80 = 360 from the left and
    // -360 from the top.
    for (int i : {0, n - 1, n * n - n, n * n - 1, 40}) {
        SCOPED_TRACE(i);
        eng::Node& cell = *board.Child(std::size_t(i));
        EXPECT_FLOAT_EQ(cell.anchoredPosition.x, (float(i % n) + 0.5f) * c);
        EXPECT_FLOAT_EQ(cell.anchoredPosition.y, -(float(i / n) + 0.5f) * c);
        const eng::Rect r = cell.WorldRect();
        EXPECT_NEAR(r.w, c, 1e-3);
        EXPECT_NEAR(r.x, area.x + float(i % n) * c, 1e-3);
        EXPECT_NEAR(r.y + r.h, area.y + area.h - float(i / n) * c, 1e-3);
    }
    // The row fills the width exactly.
    EXPECT_NEAR(board.Child(n - 1)->WorldRect().x + c, area.x + area.w, 1e-3);
}

TEST_F(WidgetsTest, GridSkipsHiddenChildrenAndUsesSpacing) {
    eng::Node& board = scene.CreateNode("board");
    auto& grid = board.AddComponent<eng::GridLayout>();
    grid.cellSize = {10, 20};
    grid.spacing = {5, 5};
    grid.columns = 2;
    for (int i = 0; i < 4; ++i)
        board.CreateChild(std::to_string(i));
    // The hidden child takes up no cell, so child 1 gets the first: centre (5, -10). Child 2 is
    // one cell and one gap further, 5 + 10 + 5 = 20. Child 3 starts the second row, -(10 + 20 + 5)
    // = -35.
    board.Child(0)->SetActive(false);
    grid.Layout();
    EXPECT_EQ(board.Child(1)->anchoredPosition, (eng::Vec2{5, -10}));
    EXPECT_EQ(board.Child(2)->anchoredPosition, (eng::Vec2{20, -10}));
    EXPECT_EQ(board.Child(3)->anchoredPosition, (eng::Vec2{5, -35}));
}

}  // namespace
