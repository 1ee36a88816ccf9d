// Pointer hit testing, clicks, keyboard focus, and the hovered and pressed controls through the
// event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "support/TestScene.h"

namespace {

// Feeds pointer events and keys into the scene's input queue, runs frames, and checks which
// control was clicked, focused, hovered or shown as pressed. Buttons made by the fixture write
// their names into one shared list, so a test can compare both the order and the number of clicks.
// Press and Release only queue an event and need a frame afterwards, while Click, Key and Move run
// that frame themselves. Tests that change the scene between press and release therefore use the
// separate calls. Coordinates are canvas units with y up.
class EventSystemTest : public SceneTest {
  protected:
    // The scene belongs to the base fixture and is already built here, so the reference can be
    // bound in the initialiser.
    EventSystemTest() : events(eng::EventSystem::Install(scene)) {}

    // A button of `size` centred at `centre` under `parent` (or at top level) that records its
    // clicks under its name.
    eng::Button& MakeButton(const std::string& name, eng::Vec2 centre, eng::Node* parent = nullptr,
                            eng::Vec2 size = {100, 100}) {
        eng::Node& node = parent ? parent->CreateChild(name) : scene.CreateNode(name);
        // Anchoring to the bottom left corner makes the given centre a plain canvas coordinate, as
        // long as the parent starts at that corner too. Click positions can then be read straight
        // from the calls.
        node.SetAnchors({0, 0});
        node.sizeDelta = size;
        node.anchoredPosition = centre;
        auto& button = node.AddComponent<eng::Button>();
        // The name is copied into the listener because the parameter is gone by the time a click
        // arrives.
        button.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    void Press(eng::Vec2 at, int pointer = 0) {
        scene.GetInput().PushPointer({eng::PointerEvent::Type::down, at, pointer});
    }
    void Release(eng::Vec2 at, int pointer = 0) {
        scene.GetInput().PushPointer({eng::PointerEvent::Type::up, at, pointer});
    }
    // Press and release reach the event system in the same frame, so a quick tap that begins and
    // ends between two frames has to count as a click.
    void Click(eng::Vec2 at) {
        Press(at);
        Release(at);
        Frames(1);
    }
    // One frame per key, so a test can look at the focus after each step.
    void Key(eng::Key key) {
        scene.GetInput().PushKey(key);
        Frames(1);
    }
    // The mouse moves to `at`, in the next frame.
    void Move(eng::Vec2 at) {
        scene.GetInput().PushPointer({eng::PointerEvent::Type::move, at, 0});
        Frames(1);
    }

    eng::EventSystem& events;
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, InstallIsIdempotentAndFindable) {
    EXPECT_EQ(&eng::EventSystem::Install(scene), &events);
    EXPECT_EQ(eng::EventSystem::Of(scene), &events);
    // The event system has to survive a reload at the same address, since the fixture and the
    // tests hold a reference to it.
    scene.Reload();
    EXPECT_EQ(eng::EventSystem::Of(scene), &events);
}

TEST_F(EventSystemTest, ClickReachesTheButtonUnderThePointerOnly) {
    MakeButton("A", {100, 100});
    MakeButton("B", {300, 100});
    Click({100, 100});
    // Away from the centre but still inside: B is 100 high around y = 100, so it reaches from 50
    // to 150.
    Click({300, 140});
    Click({500, 100});  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

// Every way a control can be out of reach: each case builds A under the pointer (and maybe a
// cover), then changes one thing.
TEST_F(EventSystemTest, UnreachableControlsDoNotReact) {
    // Each case is a lambda without captures, which is what lets it be stored as a plain function
    // pointer. It gets the button's node and the scene, and makes its one change there.
    struct Case {
        const char* what;
        void (*spoil)(eng::Node& a, eng::Scene& scene);
    };
    const Case cases[] = {
        {"node inactive", [](eng::Node& a, eng::Scene&) { a.SetActive(false); }},
        {"parent inactive", [](eng::Node& a, eng::Scene&) { a.Parent()->SetActive(false); }},
        {"button disabled",
         [](eng::Node& a, eng::Scene&) { a.GetComponent<eng::Button>()->SetEnabled(false); }},
        {"button not interactable",
         [](eng::Node& a, eng::Scene&) { a.GetComponent<eng::Button>()->interactable = false; }},
        {"ancestor not interactable",
         [](eng::Node& a, eng::Scene&) { a.Parent()->acceptsInput = false; }},
        {"covered by a later button",
         [](eng::Node&, eng::Scene& s) {
             eng::Node& cover = s.CreateNode("cover");
             cover.Stretch();
             cover.AddComponent<eng::Button>();
         }},
        {"covered by a non-interactable button",
         [](eng::Node&, eng::Scene& s) {
             eng::Node& cover = s.CreateNode("cover");
             cover.Stretch();
             cover.AddComponent<eng::Button>().interactable = false;
         }},
        {"covered by a raycast image",
         [](eng::Node&, eng::Scene& s) {
             eng::Node& cover = s.CreateNode("cover");
             cover.Stretch();
             cover.AddComponent<eng::Image>().raycastTarget = true;
         }},
        {"destroyed", [](eng::Node& a, eng::Scene&) { a.Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, because covers and switched-off nodes would otherwise carry
        // over into the next one. The fixture's own scene is not used.
        eng::Scene fresh;
        eng::EventSystem::Install(fresh);
        // Gives A a parent, which the cases about an inactive or non-interactable ancestor need.
        eng::Node& panel = fresh.CreateNode("panel");
        panel.Stretch();
        eng::Node& a = panel.CreateChild("A");
        a.SetAnchors({0, 0});
        a.anchoredPosition = {100, 100};
        int hits = 0;
        a.AddComponent<eng::Button>().AddListener([&] { ++hits; });
        // The change is made before the press is queued. After this call the node is not touched
        // again, since one of the cases destroys it.
        c.spoil(a, fresh);
        fresh.GetInput().PushPointer({eng::PointerEvent::Type::down, {100, 100}, 0});
        fresh.GetInput().PushPointer({eng::PointerEvent::Type::up, {100, 100}, 0});
        fresh.Step(1.0 / 60);
        EXPECT_EQ(hits, 0);
    }
}

TEST_F(EventSystemTest, ImagesWithoutRaycastAndTextsLetClicksThrough) {
    MakeButton("A", {100, 100});
    // Created after the button and stretched over everything, so it lies in front. It lets the
    // click through because an image does not take the pointer unless it is told to.
    eng::Node& overlay = scene.CreateNode("overlay");
    overlay.Stretch();
    overlay.AddComponent<eng::Image>();  // decoration only
    overlay.CreateChild("caption").AddComponent<eng::Text>().text = "hello";
    Click({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(EventSystemTest, RaycastImageInsideAButtonCountsAsTheButton) {
    eng::Button& a = MakeButton("A", {100, 100});
    eng::Node& face = a.GetNode().CreateChild("face");
    face.Stretch();
    // The face is hit first, being in front of its parent. As it is no control itself, the hit
    // goes to the button above it in the tree.
    face.AddComponent<eng::Image>().raycastTarget = true;
    Click({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(EventSystemTest, LaterSiblingIsOnTop) {
    eng::Node& panel = scene.CreateNode("panel");
    panel.Stretch();
    MakeButton("under", {100, 100}, &panel);
    MakeButton("over", {120, 100}, &panel);
    // The two overlap: "under" covers x from 50 to 150 and "over" from 70 to 170. At 110 both are
    // hit and the later one wins; at 60 there is only the first.
    Click({110, 100});
    Click({60, 100});  // only "under" is there
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

TEST_F(EventSystemTest, PressAndReleaseMustBeOnTheSameControl) {
    MakeButton("A", {100, 100});
    MakeButton("B", {300, 100});
    Press({100, 100});
    Frames(1);
    Release({300, 100});
    Frames(1);
    // Neither button gets a click: A saw no release and B saw no press.
    EXPECT_TRUE(clicks.empty());

    // Back onto the pressed control before letting go is a click.
    Press({100, 100});
    Frames(1);
    // Not the point of the press, but still on A. What has to match is the control, not the
    // position.
    Release({110, 90});
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(EventSystemTest, ReleaseAfterTheControlBecameUnreachableIsNoClick) {
    eng::Button& a = MakeButton("A", {100, 100});
    Press({100, 100});
    Frames(1);
    // Changed while the press is held, so reach has to be tested again at the release and not only
    // at the press.
    a.GetNode().acceptsInput = false;
    Release({100, 100});
    Frames(1);
    // Reachable again, but the earlier release has already used up the press. The second release
    // must not find a remembered one.
    a.GetNode().acceptsInput = true;
    Release({100, 100});  // a release without a press
    Frames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TwoPointersAreTrackedApart) {
    MakeButton("A", {100, 100});
    MakeButton("B", {300, 100});
    // Each pointer keeps its own pressed control: 1 holds A and 2 holds B. Both let go over B, and
    // only pointer 2 finds the control it went down on.
    Press({100, 100}, 1);
    Press({300, 100}, 2);
    Frames(1);
    Release({300, 100}, 2);
    Release({300, 100}, 1);  // pointer 1 went down on A
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
}

TEST_F(EventSystemTest, ClickThatDestroysItsButtonIsSafe) {
    eng::Button& a = MakeButton("A", {100, 100});
    // The button goes away while its own click is being delivered. The second click at the same
    // place then finds nothing, so the name is recorded once.
    a.AddListener([&a] { a.GetNode().Destroy(); });
    Click({100, 100});
    Click({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(EventSystemTest, ChildrenLaidOutByAGridAreHitWhereTheyAreDrawn) {
    eng::Node& board = scene.CreateNode("board");
    board.SetAnchors({0, 0});
    // With anchors and pivot both at the bottom left, the board covers 0 to 300 in x and y, and
    // its cells fall on round numbers.
    board.pivot = {0, 0};
    board.sizeDelta = {300, 300};
    auto& grid = board.AddComponent<eng::GridLayout>();
    // Three columns of 100 fill the board row by row from the top. Cell 8 ends up at x 200 to 300
    // and y 0 to 100, cell 0 at x 0 to 100 and y 200 to 300. Every button is created at the same
    // spot, so without the layout these clicks would miss.
    grid.cellSize = {100, 100};
    grid.columns = 3;
    for (int i = 0; i < 9; ++i)
        MakeButton("cell" + std::to_string(i), {0, 0}, &board);
    // No frame has ticked the grid yet: the event system lays out before it hit-tests.
    Click({250, 50});  // bottom right, cell 8
    Click({50, 250});  // top left, cell 0
    EXPECT_EQ(clicks, (std::vector<std::string>{"cell8", "cell0"}));
}

TEST_F(EventSystemTest, TabCyclesReachableControlsInTreeOrder) {
    eng::Button& a = MakeButton("A", {100, 100});
    eng::Button& b = MakeButton("B", {300, 100});
    eng::Button& hidden = MakeButton("hidden", {500, 100});
    // Three controls that Tab must pass over, each for its own reason: an inactive node, a button
    // that is not interactable, and one that does not take the focus. They sit between B and C in
    // the tree, so the step from B to C crosses them all.
    hidden.GetNode().SetActive(false);
    eng::Button& off = MakeButton("off", {500, 300});
    off.interactable = false;
    eng::Button& skipped = MakeButton("skipped", {500, 500});
    skipped.focusable = false;
    eng::Button& c = MakeButton("C", {100, 300});

    EXPECT_EQ(events.Focused(), nullptr);
    Key(eng::Key::tab);
    EXPECT_EQ(events.Focused(), &a);
    EXPECT_TRUE(events.FocusVisible());
    Key(eng::Key::tab);
    EXPECT_EQ(events.Focused(), &b);
    Key(eng::Key::tab);
    EXPECT_EQ(events.Focused(), &c);
    // After the last control Tab wraps to the first, and Shift+Tab goes from the first back to the
    // last.
    Key(eng::Key::tab);
    EXPECT_EQ(events.Focused(), &a);
    Key(eng::Key::shiftTab);
    EXPECT_EQ(events.Focused(), &c);
}

TEST_F(EventSystemTest, TabSkipsControlsCoveredByAnOverlay) {
    MakeButton("under", {100, 100});
    eng::Node& dialog = scene.CreateNode("dialog");
    dialog.Stretch();
    // Taking the pointer is what makes the dialog a cover. The button below is still active and
    // interactable, so only the cover keeps Tab from it.
    dialog.AddComponent<eng::Image>().raycastTarget = true;
    eng::Button& top = MakeButton("top", {300, 300}, &dialog);
    Key(eng::Key::tab);
    EXPECT_EQ(events.Focused(), &top);
    // With a single control in reach the cycle comes back to the same one instead of dropping the
    // focus.
    Key(eng::Key::tab);
    EXPECT_EQ(events.Focused(), &top);
}

TEST_F(EventSystemTest, EnterAndSpaceActivateTheFocusedControl) {
    MakeButton("A", {100, 100});
    Key(eng::Key::enter);  // no focus yet: nothing
    EXPECT_TRUE(clicks.empty());
    Key(eng::Key::tab);
    Key(eng::Key::enter);
    Key(eng::Key::space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
}

TEST_F(EventSystemTest, FocusOnAControlThatLeftIsDropped) {
    eng::Button& a = MakeButton("A", {100, 100});
    Key(eng::Key::tab);
    // The focus is still held when the node goes away. The next key must find that out before it
    // acts, so Enter neither clicks nor keeps the old focus.
    a.GetNode().SetActive(false);
    Key(eng::Key::enter);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events.Focused(), nullptr);
}

TEST_F(EventSystemTest, ArrowsMoveFocusToTheNearestControlThatWay) {
    // A 2 x 2 block, y up: top row A B, bottom row C D.
    eng::Button& a = MakeButton("A", {100, 400});
    eng::Button& b = MakeButton("B", {300, 400});
    eng::Button& c = MakeButton("C", {100, 200});
    eng::Button& d = MakeButton("D", {300, 200});
    Key(eng::Key::down);  // no focus: the first control
    EXPECT_EQ(events.Focused(), &a);
    Key(eng::Key::right);
    EXPECT_EQ(events.Focused(), &b);
    // From B both C and D lie lower. D is straight below and nearer, so it is chosen over C.
    Key(eng::Key::down);
    EXPECT_EQ(events.Focused(), &d);
    Key(eng::Key::left);
    EXPECT_EQ(events.Focused(), &c);
    Key(eng::Key::left);  // nothing further left: stays
    EXPECT_EQ(events.Focused(), &c);
    Key(eng::Key::up);
    EXPECT_EQ(events.Focused(), &a);
}

TEST_F(EventSystemTest, FocusedControlMayUseArrowsItself) {
    struct Stepper : eng::Control {
        int value = 0;
        // The return value says whether the control used the arrow. Left and right change the
        // value and keep the focus; for up and down dx is 0, so the result is false and the event
        // system moves the focus.
        bool OnNavigate(int dx, int) override {
            value += dx;
            return dx != 0;
        }
    };
    eng::Node& node = scene.CreateNode("stepper");
    node.SetAnchors({0, 0});
    node.anchoredPosition = {100, 100};
    auto& stepper = node.AddComponent<Stepper>();
    eng::Button& other = MakeButton("other", {100, 300});
    Key(eng::Key::tab);
    ASSERT_EQ(events.Focused(), &stepper);
    Key(eng::Key::right);
    Key(eng::Key::right);
    // Two presses to the right, each adding 1. The focus stays although arrows normally move it.
    EXPECT_EQ(stepper.value, 2);
    EXPECT_EQ(events.Focused(), &stepper);
    Key(eng::Key::up);  // not used by the stepper: focus moves on
    EXPECT_EQ(events.Focused(), &other);
}

TEST_F(EventSystemTest, PointerPressFocusesWithoutShowingTheRing) {
    eng::Button& a = MakeButton("A", {100, 100});
    Click({100, 100});
    // A click moves the focus as Tab does, so the keyboard can carry on from there, but it is not
    // marked as visible.
    EXPECT_EQ(events.Focused(), &a);
    EXPECT_FALSE(events.FocusVisible());
}

TEST_F(EventSystemTest, TheMouseHoversWhatAPressThereWouldReach) {
    eng::Button& a = MakeButton("A", {100, 100});
    eng::Button& b = MakeButton("B", {300, 100});
    eng::Button& off = MakeButton("off", {500, 100});
    // A control that is switched off would not react to a press, so it must not look as if it
    // would.
    off.interactable = false;
    EXPECT_EQ(events.Hovered(), nullptr) << "nothing before the mouse has moved";
    Move({100, 100});
    EXPECT_EQ(events.Hovered(), &a);
    EXPECT_TRUE(a.IsHovered());
    EXPECT_FALSE(b.IsHovered());
    Move({300, 120});
    EXPECT_EQ(events.Hovered(), &b);
    Move({500, 100});
    EXPECT_EQ(events.Hovered(), nullptr) << "a switched-off control is not hovered";
    Move({700, 700});
    EXPECT_EQ(events.Hovered(), nullptr);
}

TEST_F(EventSystemTest, HoverFollowsTheSceneUnderAStillMouse) {
    eng::Button& a = MakeButton("A", {100, 100});
    Move({100, 100});
    ASSERT_EQ(events.Hovered(), &a);
    // An overlay that takes the pointer opens over the button: the next frame hovers nothing.
    eng::Node& overlay = scene.CreateNode("overlay");
    overlay.Stretch();
    auto& shade = overlay.AddComponent<eng::Image>();
    shade.raycastTarget = true;
    // No pointer event is queued here. Hover has to be worked out again from the last known mouse
    // position, because the scene can change under it.
    Frames(1);
    EXPECT_EQ(events.Hovered(), nullptr);
    // It goes, and a new button appears where the mouse rests.
    overlay.Destroy();
    a.GetNode().SetActive(false);
    eng::Button& c = MakeButton("C", {100, 100});
    Frames(1);
    EXPECT_EQ(events.Hovered(), &c);
    // Destroys the very control that is hovered. After the next frame the event system must not
    // hold on to it.
    c.GetNode().Destroy();
    Frames(1);
    EXPECT_EQ(events.Hovered(), nullptr);
}

TEST_F(EventSystemTest, APressShowsWhileHeldOverItsControlAndTouchesNeverHover) {
    eng::Button& a = MakeButton("A", {100, 100});
    eng::Button& b = MakeButton("B", {300, 100});
    Move({100, 100});
    Press({100, 100});
    Frames(1);
    EXPECT_TRUE(a.IsPressed());
    // The press still belongs to A while the pointer is away. That is why B is hovered but not
    // pressed, and why A shows as pressed again on the way back.
    Move({300, 100});  // dragged off: no longer shown pressed, the other is hovered
    EXPECT_FALSE(a.IsPressed());
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(events.Hovered(), &b);
    Move({100, 100});  // back over it
    EXPECT_TRUE(a.IsPressed());
    Release({100, 100});
    Frames(1);
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // A finger pressing B shows the press while held but hovers nothing of its own.
    Move({700, 700});
    // Pointer 5 stands for a finger, while the mouse is pointer 0. The mouse was moved to an empty
    // place first, so a hovered control here could only come from the touch.
    Press({300, 100}, 5);
    Frames(1);
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(events.Hovered(), nullptr);
    Release({300, 100}, 5);
    Frames(1);
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(EventSystemTest, KeyboardLastUsedFlipsWithKeysAndPointerPresses) {
    // The dialog comes first in the tree and does not take the pointer, so the button outside it
    // can still be clicked.
    eng::Node& dialog = scene.CreateNode("dialog");
    dialog.Stretch();
    MakeButton("outside", {100, 100});
    eng::Button& first = MakeButton("first", {100, 300}, &dialog);
    MakeButton("second", {100, 500}, &dialog);
    EXPECT_FALSE(events.KeyboardLastUsed());
    Key(eng::Key::tab);
    EXPECT_TRUE(events.KeyboardLastUsed());
    Click({100, 100});
    EXPECT_FALSE(events.KeyboardLastUsed());
    Move({100, 500});
    EXPECT_FALSE(events.KeyboardLastUsed()) << "moving the mouse alone changes nothing";
    // Any key handled here counts as keyboard use, even one that does not move the focus.
    Key(eng::Key::back);
    EXPECT_TRUE(events.KeyboardLastUsed());
    // The first control Tab would reach inside a subtree, in tree order.
    EXPECT_EQ(events.FirstCandidateIn(dialog), &first);
    // No frame runs before the next check: the search looks at the present state of the controls
    // and passes over the one just switched off.
    first.interactable = false;
    EXPECT_EQ(events.FirstCandidateIn(dialog)->GetNode().Name(), "second");
}

TEST_F(EventSystemTest, AMouseMoveNeedsAFrameOnlyWhenItChangesWhatIsHovered) {
    eng::Button& a = MakeButton("A", {100, 100});
    // Lets the new scene settle, since a fresh one may still want frames of its own. The checks
    // below depend on starting from rest.
    Frames(3);
    ASSERT_FALSE(scene.NeedsFrame());
    auto move = [&](eng::Vec2 at) {
        scene.GetInput().PushPointer({eng::PointerEvent::Type::move, at, 0});
    };
    move({600, 600});
    EXPECT_FALSE(scene.NeedsFrame()) << "over nothing, as before";
    move({100, 100});
    EXPECT_TRUE(scene.NeedsFrame()) << "onto the button";
    Frames(2);
    ASSERT_EQ(events.Hovered(), &a);
    // Button A covers 50 to 150 both ways, so 120, 80 is still on it. Nothing drawn would change,
    // and the window can go on waiting.
    move({120, 80});
    EXPECT_FALSE(scene.NeedsFrame()) << "still over the same button";
    // No frame follows, so A is still the hovered control when the next moves arrive, and this
    // position is replaced before it is ever handled.
    move({400, 100});
    EXPECT_TRUE(scene.NeedsFrame()) << "off it";
    // Moves wait as one: the latest replaces the one before.
    move({100, 100});
    move({130, 100});
    // A single position is pending, the last one pushed. One frame is then enough to catch up,
    // however many moves came in.
    EXPECT_EQ(scene.GetInput().PendingMouseMove()->x, 130.0f);
    Frames(1);
    EXPECT_EQ(events.Hovered(), &a);
    // While a press is held every move counts: it may leave or come back over its control.
    Press({100, 100});
    Frames(2);
    // Still over A, like the earlier move that needed no frame. The difference is the held press.
    move({110, 100});
    EXPECT_TRUE(scene.NeedsFrame());
}

}  // namespace
