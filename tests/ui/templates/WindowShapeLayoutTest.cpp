// Every screen laid out for the window's shape, through the real scene: at each window size and
// in each state of the game, nothing a player reads or presses lies outside the window or on a
// sibling, texts keep a legible size and fit their boxes, controls stay large enough to press,
// and the board is as large as the targets ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/CanvasView.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "rules/DataLevel.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/game/UIGame.h"
#include "ui/templates/ScreenShape.h"

namespace {

// Window size in pixels, as handed to the scene.
struct WindowCase {
    int width, height;
};
// GoogleTest finds this by argument type and prints a failing parameter as, say, 1280x720 instead
// of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}
// Only declared here, because the full type holds a function taking the fixture, which is defined
// further down.
struct State;
void PrintTo(const State& s, std::ostream* out);

// Portrait, square and landscape shapes up to a very wide one, then the smallest size ScreenShape
// names.
const WindowCase kSizes[] = {{540, 960},
                             {1000, 1000},
                             {1280, 720},
                             {1920, 1080},
                             {2560, 1080},
                             {3840, 2160},
                             {ScreenShape::kMinWindowWidth, ScreenShape::kMinWindowHeight}};

// What a player reads or presses: a control, a text with something in it, a picture.
bool Shows(const eng::Node& node) {
    if (node.GetComponent<eng::Control>()) return true;
    // Empty texts don't count, so a label waiting for its words may share its place with something
    // else.
    if (const auto* text = node.GetComponent<eng::Text>(); text && !text->text.empty()) return true;
    const auto* image = node.GetComponent<eng::Image>();
    return image && !image->sprite.empty();
}

// A node laid over its parent (a layer, a cell's face, a piece) rather than placed beside its
// siblings.
bool Covers(const eng::Node& node) {
    // Equal anchors pin a node to one point of its parent; differing ones stretch it along at
    // least one axis. Anchors (0,0) and (1,1) therefore count as covering, and (0.5,0.5) twice
    // does not.
    return !(node.anchorMin == node.anchorMax);
}

// True only if the rectangles intrude on each other by more than the slack on both axes. With a
// slack of 0.5, a box spanning 0 to 100 overlaps one starting at 99 but not one starting at 99.6,
// so touching edges pass.
bool Overlap(const eng::Rect& a, const eng::Rect& b, float slack) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h &&
           b.y + slack < a.y + a.h;
}

// Shared ground for the parameterised suites and the resize test. Open must come first, as it
// builds the scene and records the window size that the pixel conversions depend on. The using
// declarations make inherited helpers public because the state functions are not members of the
// fixture.
class WindowShapeLayout : public GameSceneTest {
  public:
    // The states below are reached through these, as a player would.
    using GameSceneTest::Click;
    using GameSceneTest::Settle;
    using SceneTest::Frames;
    using SceneTest::loop;

    void Open(const WindowCase& size) {
        // Seeded before the build so that random choices repeat from run to run and a state's
        // clicks lead to the same game.
        eng::random::Seed(1);
        Build();
        scene.SetWindowSize(size.width, size.height);
        // Frames and settling come before any click or measurement, so the resized layout is in
        // place and the opening animation is over.
        Frames(2);
        Settle();
        size_ = size;
    }

    eng::render::CanvasView View() const {
        // Worked out afresh on each call, since both the canvas and the window can change during a
        // test. Its scale turns canvas units into window pixels.
        return eng::render::CanvasView::Fit(scene.CanvasSize(), size_.width, size_.height);
    }

    // Checks every active node of every shown screen; `where` names the state in failures.
    void CheckScreens(const std::string& where) {
        // Brings the rectangles up to date first; the checks below only read them.
        scene.UpdateLayout();
        const eng::render::CanvasView view = View();
        const eng::Vec2 canvas = scene.CanvasSize();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i)->ActiveSelf()) CheckTree(*scene.Root(i), view, canvas, where);
    }

    // Walks the tree depth first. Bounds and overlaps are judged in canvas units, while text and
    // control sizes are judged in window pixels, because legibility and pressing depend on the
    // real window.
    void CheckTree(const eng::Node& node, const eng::render::CanvasView& view, eng::Vec2 canvas,
                   const std::string& where) {
        const std::string name = where + ": " + node.Name();
        const eng::Rect r = node.WorldRect();
        if (Shows(node)) {
            // Half a canvas unit of tolerance absorbs rounding in the layout.
            const float slack = 0.5f;
            EXPECT_TRUE(r.x >= -slack && r.y >= -slack && r.x + r.w <= canvas.x + slack &&
                        r.y + r.h <= canvas.y + slack)
                << name << " lies outside the window: " << r.x << "," << r.y << " " << r.w << "x"
                << r.h << " on a canvas of " << canvas.x << "x" << canvas.y;
        }
        if (const auto* text = node.GetComponent<eng::Text>(); text && !text->text.empty()) {
            // The box must hold the larger of the legible minimum and the text's own size on
            // screen: a font size of 40 at scale 0.5 needs 20 pixels, or the minimum if that is
            // greater.
            const float pixels = std::max(ScreenShape::kMinTextPixels, text->fontSize * view.scale);
            EXPECT_GE(r.h * view.scale + 0.5f, pixels) << name << " is taller than its box";
        }
        // Disabled controls are exempt, and so are those stretched over their parent, whose size
        // follows from it.
        if (const auto* control = node.GetComponent<eng::Control>();
            control && control->IsInteractable() && !Covers(node)) {
            // A control 80 units high passes at scale 0.5 with 40 pixels and fails at 0.25 with
            // 20.
            EXPECT_GE(r.h * view.scale, 32.0f) << name << " is too small to press";
        }
        std::vector<const eng::Node*> placed;
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            const eng::Node& child = *node.Child(i);
            // Skips the whole subtree, since nothing under an inactive node is shown.
            if (!child.ActiveSelf()) continue;
            CheckTree(child, view, canvas, where);
            // A plain container is not compared with its siblings, yet its own children have been
            // checked by the recursive call above.
            if (Shows(child) && !Covers(child)) placed.push_back(&child);
        }
        // Starting b after a compares each pair once; three siblings give three comparisons.
        for (std::size_t a = 0; a < placed.size(); ++a)
            for (std::size_t b = a + 1; b < placed.size(); ++b)
                EXPECT_FALSE(Overlap(placed[a]->WorldRect(), placed[b]->WorldRect(), 0.5f))
                    << where << ": " << placed[a]->Name() << " and " << placed[b]->Name()
                    << " overlap under " << node.Name();
    }

    // The board square's side in window pixels.
    float BoardPixels() {
        scene.UpdateLayout();
        // One side is enough, as the node is expected to be square.
        return At("UIGame/Canvas").WorldRect().w * View().scale;
    }

    void StartLevelOne() {
        Click("UIMenu/Levels");
        Settle();
        Click("UILevel/Bars/0");
        loop.RunFor(1.0);
    }
    // Closes the menu and starts the game directly, without going through the setup dialog. Open
    // must have left the menu on top.
    void StartCustom(int size, bool twoPlayers) {
        ctrl->uiMenu->Close(false, false, nullptr);
        // Boards from five cells up ask for a line of five and smaller ones for three, so the line
        // always fits: 9 gives 5, 4 gives 3.
        const int line = size >= 5 ? 5 : 3;
        // A level with no grade is for two players; passing a grade gives the game against the
        // computer.
        ctrl->StartFightGame(
            twoPlayers ? std::make_shared<DataLevel>(size, line)
                       : std::make_shared<DataLevel>(size, line, Define::LevelGrade::easy));
        loop.RunFor(1.0);
    }

    // Zero until Open sets it; whoever resizes the window afterwards must update it too, or View
    // works with the old shape.
    WindowCase size_{};
};

// One state of the game, reached from a fresh menu.
struct State {
    const char* name;
    const char* dialog;  // the dialog on top once it is reached
    // A plain function pointer, so the lambdas in the table can capture nothing and do all their
    // work through the fixture they are given.
    void (*reach)(WindowShapeLayout&);
};

void WinLevelOne(WindowShapeLayout& t) {
    t.StartLevelOne();
    // Centre and two opposite corners: cells 0, 4 and 8 form a diagonal of a three-by-three board.
    // The pause after each click leaves time for the computer's reply, and the fixed seed keeps
    // those replies the same.
    for (int cell : {4, 8, 0}) {
        t.Click("UIGame/Board/" + std::to_string(cell));
        t.loop.RunFor(0.7);
    }
    // Gives the end of the game time to play out and the rating prompt time to appear.
    t.loop.RunFor(1.5);
}

const State kStates[] = {
    {"menu", "UIMenu", [](WindowShapeLayout&) {}},
    {"level list", "UILevel",
     [](WindowShapeLayout& t) {
         t.Click("UIMenu/Levels");
         t.Settle();
     }},
    {"one-player setup with its size list open", "UITipOnePlayer",
     [](WindowShapeLayout& t) {
         t.Click("UIMenu/OnePlayer");
         t.Settle();
         t.Click("UITipOnePlayer/Size");
         t.Frames(5);
     }},
    {"two-player setup with its line list open", "UITipTowPlayer",
     [](WindowShapeLayout& t) {
         t.Click("UIMenu/TowPlayers");
         t.Settle();
         t.Click("UITipTowPlayer/Align");
         t.Frames(5);
     }},
    {"options over the menu", "UITipOptions",
     [](WindowShapeLayout& t) {
         t.Click("UIMenu/Options");
         t.Settle();
     }},
    {"level 1 in the computer's pause", "UIGame",
     [](WindowShapeLayout& t) {
         t.StartLevelOne();
         t.Click("UIGame/Board/4");
         // Three frames instead of the 0.7 seconds used elsewhere, so the screen is measured
         // before the computer has answered.
         t.Frames(3);
     }},
    {"level 1 won: the rating prompt", "UITipRate", WinLevelOne},
    {"level 1 won: the result card", "UITipGameScore",
     [](WindowShapeLayout& t) {
         WinLevelOne(t);
         // The rating prompt lies on top after the win and has to be dismissed before the result
         // card can be reached.
         t.Click("UITipRate/Continue");
         t.Settle();
     }},
    {"level 1 won: the board seen, the way back to the result", "UITipGameScore",
     [](WindowShapeLayout& t) {
         WinLevelOne(t);
         t.Click("UITipRate/Continue");
         t.Settle();
         t.Click("UITipGameScore/SeeBoard");
         t.Settle();
     }},
    {"a 9x9 practice game with its helpers", "UIGame",
     [](WindowShapeLayout& t) {
         t.StartCustom(9, false);
         // The middle cell of the nine-by-nine board: 4 * 9 + 4 = 40.
         t.Click("UIGame/Board/40");
         t.loop.RunFor(0.7);
     }},
    {"a two-player game with the options over it", "UITipOptions",
     [](WindowShapeLayout& t) {
         t.StartCustom(5, true);
         // Again the middle cell, 2 * 5 + 2 = 12.
         t.Click("UIGame/Board/12");
         t.Click("UIGame/Options");
         t.Settle();
     }},
};

void PrintTo(const State& s, std::ostream* out) {
    *out << s.name;
}

class EveryScreen : public WindowShapeLayout,
                    public ::testing::WithParamInterface<std::tuple<WindowCase, State>> {};

TEST_P(EveryScreen, StaysInsideTheWindowWithoutOverlap) {
    const auto& [size, state] = GetParam();
    Open(size);
    state.reach(*this);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(Dialogs().empty());
    // Confirms that the clicks led to the intended state; otherwise a wrong screen with a tidy
    // layout would pass under this state's name.
    EXPECT_EQ(Dialogs().back(), state.dialog);
    CheckScreens(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                 state.name);
}

// Pairs every size with every state, so a new row in either table widens the whole grid: 7 sizes
// and 11 states make 77 cases.
INSTANTIATE_TEST_SUITE_P(SizesAndStates, EveryScreen,
                         ::testing::Combine(::testing::ValuesIn(kSizes),
                                            ::testing::ValuesIn(kStates)));

// The board's square in pixels against the window: at least these shares of the height in a
// landscape window and of the width in a portrait one.
struct BoardTarget {
    WindowCase size;
    // True measures the share against the window's height, false against its width.
    bool ofHeight;
    float share;
};
void PrintTo(const BoardTarget& t, std::ostream* out) {
    PrintTo(t.size, out);
}

class TheBoard : public WindowShapeLayout, public ::testing::WithParamInterface<BoardTarget> {};

TEST_P(TheBoard, IsAsLargeAsTheWindowAllows) {
    const BoardTarget& target = GetParam();
    Open(target.size);
    StartCustom(9, false);
    // Measured in window pixels, as the target is: at 1920x1080 the side must lie between 918 and
    // 1080, at 540x960 between 486 and 540.
    const float side = BoardPixels();
    const float whole = float(target.ofHeight ? target.size.height : target.size.width);
    EXPECT_GE(side, target.share * whole);
    EXPECT_LE(side, whole);
}

INSTANTIATE_TEST_SUITE_P(Targets, TheBoard,
                         ::testing::Values(BoardTarget{{3840, 2160}, true, 0.85f},
                                           BoardTarget{{1920, 1080}, true, 0.85f},
                                           BoardTarget{{1280, 720}, true, 0.80f},
                                           BoardTarget{{540, 960}, false, 0.90f}));

// A drop-down's open list stays beside its drop-down when the window changes shape under it.
TEST_F(WindowShapeLayout, AnOpenListFollowsItsDropdownThroughAResize) {
    Open({540, 960});
    Click("UIMenu/OnePlayer");
    Settle();
    Click("UITipOnePlayer/Size");
    Frames(2);
    // The same open list goes through both resizes in turn, from portrait to landscape to square,
    // without being reopened.
    for (const WindowCase& size : {WindowCase{1920, 1080}, WindowCase{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        scene.SetWindowSize(size.width, size.height);
        // Kept in step with the window because CheckScreens converts to pixels through it.
        size_ = size;
        // A single frame is allowed, so the list has to follow at once.
        Frames(1);
        // The list is looked up from its own root, outside the setup dialog, so it doesn't move
        // with the drop-down merely by being its child.
        const eng::Rect list = At("Dropdown List/Panel").WorldRect();
        const eng::Rect dropdown = At("UITipOnePlayer/Size").WorldRect();
        const eng::Rect card = At("UITipOnePlayer/Panel").WorldRect();
        EXPECT_NEAR(list.x, dropdown.x, 0.5f);
        // The y axis points up, so the list's top edge is y + h and must meet the drop-down's
        // bottom edge.
        EXPECT_NEAR(list.y + list.h, dropdown.y, 0.5f) << "the list hangs under its drop-down";
        // The list's lower edge must not drop below that of the card.
        EXPECT_GE(list.y, card.y);
        CheckScreens("the size list open after a resize");
    }
}

}  // namespace
