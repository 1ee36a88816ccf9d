// Walks over the tree that call hooks (activation, deactivation, destruction, ticks, layout, the
// application's pause, the scene's teardown) stay right whatever a hook does to the tree: a
// node's hook destroys itself or its next sibling, moves one of them elsewhere, or creates a new
// sibling, and every node gets exactly the calls it should. Drawing and hit testing, which call
// no hooks, see the tree as a click's handler left it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "support/TestScene.h"

namespace {

using Journal = std::vector<std::string>;

// Records its hooks as "tag:hook"; `act` runs once, inside the hook named by `actIn`.
class Probe : public eng::Component {
  public:
    Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::string actIn;
    std::function<void()> act;

  protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnTick() override { Note("tick"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnLayout() override { Note("layout"); }
    void OnAppPause() override { Note("pause"); }

  private:
    // The entry goes in before the act runs, so calls that the act causes are journalled after the
    // hook that caused them: a destroying itself while being disabled gives "a:disable" and then
    // "a:destroy".
    void Note(const std::string& hook) {
        journal_.push_back(tag_ + ":" + hook);
        // The exchange empties act before the function runs, so a second hook of the same name,
        // perhaps caused by the act itself, does not run it again. It also moves the closure into
        // a temporary that lives until the call returns, so the closure survives when the act
        // destroys this probe. For the same reason no member may be read after this statement.
        if (hook == actIn && act) std::exchange(act, nullptr)();
    }

    Journal& journal_;
    std::string tag_;
};

// The enumerators' values index the table in Name(Walk), so a new walk goes into both at the same
// position; Act and its table are tied in the same way.
enum class Walk { deactivate, activate, destroy, tick, layout, pause };
enum class Act { destroySelf, destroyNext, moveSelfAway, moveNextAway, createSibling };

struct Case {
    Walk walk;
    Act act;
    Journal calls;                 // every hook the walk runs, in order
    std::set<std::string> ticked;  // the nodes ticked in the frame after it
};

std::string Name(Walk walk) {
    const char* names[] = {"deactivate", "activate", "destroy", "tick", "layout", "pause"};
    return names[int(walk)];
}

std::string Name(Act act) {
    const char* names[] = {"destroySelf", "destroyNext", "moveSelfAway", "moveNextAway",
                           "createSibling"};
    return names[int(act)];
}

// The journal must outlive the scene, whose teardown still writes to it.
struct JournalHolder {
    Journal journal;
};

// The base order matters: bases are built from left to right and destroyed in reverse, so the
// journal exists before SceneTest is constructed and is still there while SceneTest is destroyed.
class TreeWalkTest : public JournalHolder, public SceneTest {
  protected:
    // A null parent makes a top-level node. The tag serves both as the node's name and as the
    // prefix of its journal entries. Adding the probe runs its create hook, and its enable hook as
    // well when the node is active in the tree, which is why d gets "d:enable" in some cases and
    // not in others.
    Probe& Make(const std::string& tag, eng::Node* parent) {
        eng::Node& node = parent ? parent->CreateChild(tag) : scene.CreateNode(tag);
        return node.AddComponent<Probe>(journal, tag);
    }
    // Empties the journal before it runs the frame, so whatever the caller still needs from it
    // must be copied out first.
    std::set<std::string> TickedInOneFrame() {
        journal.clear();
        Frames(1);
        std::set<std::string> out;
        // The suffix ":tick" has 5 characters: "a:tick" has 6, so the last 5 match and "a"
        // remains. The length test comes first because subtracting 5 from a shorter size would
        // wrap around.
        for (const std::string& entry : journal)
            if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ":tick") == 0)
                out.insert(entry.substr(0, entry.size() - 5));
        return out;
    }
};

// P holds a, b and c; E is another active top-level node. a's hook acts, inside the walk.
TEST_F(TreeWalkTest, EveryNodeGetsExactlyItsCallsWhateverAHookDoesToTheTree) {
    // Six walks times five acts. The lists show whether a node met the walk before or after the
    // change: in deactivate with moveNextAway, b is under the active E before its turn, so it gets
    // no disable and still ticks; in deactivate with moveSelfAway, a has been disabled already and
    // is enabled again under E. In activate with destroyNext, b gets a destroy without a disable,
    // because it had not been enabled yet.
    const std::vector<Case> cases = {
        {Walk::deactivate,
         Act::destroySelf,
         {"a:disable", "a:destroy", "b:disable", "c:disable"},
         {"e"}},
        {Walk::deactivate,
         Act::destroyNext,
         {"a:disable", "b:disable", "b:destroy", "c:disable"},
         {"e"}},
        {Walk::deactivate,
         Act::moveSelfAway,
         {"a:disable", "a:enable", "b:disable", "c:disable"},
         {"a", "e"}},
        {Walk::deactivate, Act::moveNextAway, {"a:disable", "c:disable"}, {"b", "e"}},
        {Walk::deactivate,
         Act::createSibling,
         {"a:disable", "d:create", "b:disable", "c:disable"},
         {"e"}},
        {Walk::activate,
         Act::destroySelf,
         {"a:enable", "a:disable", "a:destroy", "b:enable", "c:enable"},
         {"b", "c", "e"}},
        {Walk::activate, Act::destroyNext, {"a:enable", "b:destroy", "c:enable"}, {"a", "c", "e"}},
        {Walk::activate,
         Act::moveSelfAway,
         {"a:enable", "b:enable", "c:enable"},
         {"a", "b", "c", "e"}},
        {Walk::activate,
         Act::moveNextAway,
         {"a:enable", "b:enable", "c:enable"},
         {"a", "b", "c", "e"}},
        {Walk::activate,
         Act::createSibling,
         {"a:enable", "d:create", "d:enable", "b:enable", "c:enable"},
         {"a", "b", "c", "d", "e"}},
        {Walk::destroy,
         Act::destroySelf,
         {"a:disable", "a:destroy", "b:disable", "b:destroy", "c:disable", "c:destroy"},
         {"e"}},
        {Walk::destroy,
         Act::destroyNext,
         {"a:disable", "a:destroy", "b:disable", "b:destroy", "c:disable", "c:destroy"},
         {"e"}},
        // A node being destroyed stays with its parent; one moved out before its turn escapes.
        {Walk::destroy,
         Act::moveSelfAway,
         {"a:disable", "a:destroy", "b:disable", "b:destroy", "c:disable", "c:destroy"},
         {"e"}},
        {Walk::destroy,
         Act::moveNextAway,
         {"a:disable", "a:destroy", "c:disable", "c:destroy"},
         {"b", "e"}},
        // A child made under a parent being destroyed goes with it.
        {Walk::destroy,
         Act::createSibling,
         {"a:disable", "a:destroy", "d:create", "d:enable", "b:disable", "b:destroy", "c:disable",
          "c:destroy", "d:disable", "d:destroy"},
         {"e"}},
        {Walk::tick,
         Act::destroySelf,
         {"a:tick", "a:disable", "a:destroy", "b:tick", "c:tick", "e:tick"},
         {"b", "c", "e"}},
        {Walk::tick,
         Act::destroyNext,
         {"a:tick", "b:disable", "b:destroy", "c:tick", "e:tick"},
         {"a", "c", "e"}},
        {Walk::tick,
         Act::moveSelfAway,
         {"a:tick", "b:tick", "c:tick", "e:tick"},
         {"a", "b", "c", "e"}},
        {Walk::tick,
         Act::moveNextAway,
         {"a:tick", "b:tick", "c:tick", "e:tick"},
         {"a", "b", "c", "e"}},
        {Walk::tick,
         Act::createSibling,
         {"a:tick", "d:create", "d:enable", "b:tick", "c:tick", "e:tick"},
         {"a", "b", "c", "d", "e"}},
        {Walk::layout,
         Act::destroySelf,
         {"a:layout", "a:disable", "a:destroy", "b:layout", "c:layout", "e:layout"},
         {"b", "c", "e"}},
        {Walk::layout,
         Act::destroyNext,
         {"a:layout", "b:disable", "b:destroy", "c:layout", "e:layout"},
         {"a", "c", "e"}},
        {Walk::layout,
         Act::moveSelfAway,
         {"a:layout", "b:layout", "c:layout", "e:layout"},
         {"a", "b", "c", "e"}},
        {Walk::layout,
         Act::moveNextAway,
         {"a:layout", "b:layout", "c:layout", "e:layout"},
         {"a", "b", "c", "e"}},
        {Walk::layout,
         Act::createSibling,
         {"a:layout", "d:create", "d:enable", "b:layout", "c:layout", "e:layout"},
         {"a", "b", "c", "d", "e"}},
        {Walk::pause,
         Act::destroySelf,
         {"a:pause", "a:disable", "a:destroy", "b:pause", "c:pause", "e:pause"},
         {"b", "c", "e"}},
        {Walk::pause,
         Act::destroyNext,
         {"a:pause", "b:disable", "b:destroy", "c:pause", "e:pause"},
         {"a", "c", "e"}},
        {Walk::pause,
         Act::moveSelfAway,
         {"a:pause", "b:pause", "c:pause", "e:pause"},
         {"a", "b", "c", "e"}},
        {Walk::pause,
         Act::moveNextAway,
         {"a:pause", "b:pause", "c:pause", "e:pause"},
         {"a", "b", "c", "e"}},
        {Walk::pause,
         Act::createSibling,
         {"a:pause", "d:create", "d:enable", "b:pause", "c:pause", "e:pause"},
         {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.walk) + " while a's hook does " + Name(c.act));
        // Clears what the previous case left. Counting down keeps the indexes still to come valid
        // when a root leaves the list, and testing i before the decrement stops the unsigned index
        // at 0: two roots are visited as 1, then 0.
        for (std::size_t i = scene.RootCount(); i-- > 0;)
            scene.Root(i)->Destroy();
        // The pause walk leaves the scene paused; this undoes it so that a later SetPaused(true)
        // is a change again.
        scene.SetPaused(false);
        eng::Node& p = scene.CreateNode("P");
        // P goes inactive before it has children, so they are created without being enabled and
        // their first enable falls inside the walk.
        if (c.walk == Walk::activate) p.SetActive(false);
        Probe& a = Make("a", &p);
        Probe& b = Make("b", &p);
        Make("c", &p);
        Probe& e = Make("e", nullptr);
        Frames(1);
        journal.clear();
        // These names must match what the probe's overrides pass to Note letter by letter, or the
        // act would not run and the walk would go undisturbed.
        a.actIn = c.walk == Walk::deactivate ? "disable"
                  : c.walk == Walk::activate ? "enable"
                  : c.walk == Walk::destroy  ? "destroy"
                  : c.walk == Walk::tick     ? "tick"
                  : c.walk == Walk::layout   ? "layout"
                                             : "pause";
        eng::Node* self = &a.GetNode();
        eng::Node* next = &b.GetNode();
        eng::Node* away = &e.GetNode();
        a.act = [&, self, next, away] {
            switch (c.act) {
                case Act::destroySelf:
                    // In the destroy walk a is already being destroyed when this runs, and the
                    // expected list still has one disable and one destroy for it.
                    self->Destroy();
                    break;
                case Act::destroyNext:
                    next->Destroy();
                    break;
                case Act::moveSelfAway:
                    self->SetParent(away);
                    break;
                case Act::moveNextAway:
                    // b leaves P before its turn. A tick, layout or pause still reaches it once,
                    // ahead of c, and not a second time under E.
                    next->SetParent(away);
                    break;
                case Act::createSibling:
                    // d goes behind c as P's last child. In the deactivate walk P is inactive by
                    // then, so d is created without an enable; in the activate walk d is enabled
                    // on creation and the walk does not enable it again. A tick, layout or pause
                    // under way passes d by, and d ticks from the next frame on.
                    Make("d", &p);
                    break;
            }
        };
        switch (c.walk) {
            case Walk::deactivate:
                p.SetActive(false);
                break;
            case Walk::activate:
                p.SetActive(true);
                break;
            case Walk::destroy:
                p.Destroy();
                break;
            case Walk::tick:
                Frames(1);
                break;
            case Walk::layout:
                scene.MarkLayoutDirty();
                scene.UpdateLayout();
                break;
            case Walk::pause:
                scene.SetPaused(true);
                break;
        }
        // Starts, and the layout pass a frame runs after a change, are other walks' calls.
        Journal calls;
        for (const std::string& entry : journal)
            if (entry.find(":start") == std::string::npos &&
                (c.walk == Walk::layout || entry.find(":layout") == std::string::npos))
                calls.push_back(entry);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(TickedInOneFrame(), c.ticked);
    }
}

// The scene's teardown destroys every top-level node once, whatever their hooks destroy or make.
TEST_F(TreeWalkTest, TeardownDestroysEveryNodeOnceWhateverAHookDoes) {
    // What a scene of three roots gives. The two destroying acts leave it unchanged: b, destroyed
    // from a's hook, gets the same two calls it would have got next.
    const Journal everyone = {"a:disable", "a:destroy", "b:disable",
                              "b:destroy", "c:disable", "c:destroy"};
    for (Act act : {Act::destroySelf, Act::destroyNext, Act::createSibling}) {
        SCOPED_TRACE(Name(act));
        // Declared outside the inner block because own's teardown, at the end of that block,
        // writes to it.
        Journal seen;
        {
            // A scene of its own, as the fixture's is torn down too late for the test to look at
            // the result.
            eng::Scene own;
            auto make = [&](const std::string& tag) -> Probe& {
                return own.CreateNode(tag).AddComponent<Probe>(seen, tag);
            };
            Probe& a = make("a");
            Probe& b = make("b");
            make("c");
            seen.clear();
            a.actIn = "destroy";
            eng::Node* self = &a.GetNode();
            eng::Node* next = &b.GetNode();
            a.act = [&, self, next] {
                if (act == Act::destroySelf) self->Destroy();
                if (act == Act::destroyNext) next->Destroy();
                if (act == Act::createSibling) make("d");
            };
        }
        Journal expected = everyone;
        if (act == Act::createSibling)
            expected = {"a:disable", "a:destroy", "d:create",  "d:enable",  "b:disable",
                        "b:destroy", "c:disable", "c:destroy", "d:disable", "d:destroy"};
        EXPECT_EQ(seen, expected);
    }
}

// A's click destroys a, makes d in its place and moves c under a hidden node: the frame draws b
// and d, and presses reach them and nothing else.
TEST_F(TreeWalkTest, DrawingAndHitTestingSeeTheTreeAsAClickLeftIt) {
    eng::EventSystem& events = eng::EventSystem::Install(scene);
    eng::Node& p = scene.CreateNode("P");
    // P fills the canvas, so its children's positions from the lower left corner are the same
    // coordinates the presses use.
    p.Stretch();
    eng::Node& hidden = scene.CreateNode("Hidden");
    hidden.SetActive(false);
    std::vector<std::string> clicks;
    auto make = [&](const std::string& name, float x) -> eng::Button& {
        eng::Node& node = p.CreateChild(name);
        node.SetAnchors({0, 0});
        node.sizeDelta = {100, 100};
        node.anchoredPosition = {x, 100};
        node.AddComponent<eng::Image>();
        auto& button = node.AddComponent<eng::Button>();
        // name is copied because the listener outlives the argument it refers to.
        button.AddListener([&clicks, name] { clicks.push_back(name); });
        return button;
    };
    eng::Button& a = make("a", 100);
    make("b", 300);
    eng::Button& c = make("c", 500);
    eng::Node* self = &a.GetNode();
    eng::Node* moved = &c.GetNode();
    // A second listener on a, which destroys the very button whose click is being handled.
    a.AddListener([&, self, moved] {
        self->Destroy();
        make("d", 100);
        moved->SetParent(&hidden);
    });
    Frames(1);
    auto click = [&](float x) {
        scene.GetInput().PushPointer({eng::PointerEvent::Type::down, {x, 100}, 0});
        scene.GetInput().PushPointer({eng::PointerEvent::Type::up, {x, 100}, 0});
        Frames(1);
    };
    click(100);
    std::vector<std::string> drawn;
    for (const eng::render::DrawCommand& cmd : eng::render::DrawList::Build(scene))
        if (cmd.node) drawn.push_back(cmd.node->Name());
    // d comes after b although it stands in a's old place: it joined P later, and drawing follows
    // the order of children.
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "d"}));
    for (float x : {100.0f, 300.0f, 500.0f})
        click(x);
    // The presses at 100 and 300 reach d and b; at 500, where c stood, no button answers.
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "d", "b"}));
    EXPECT_EQ(events.HitTest({500, 100}), nullptr);
}

}  // namespace
