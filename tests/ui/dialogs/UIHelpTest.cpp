// The help over every screen: F1 or its controls open it, Escape, F1 or Close close it, and
// while it is open it keeps every key and click to itself and leaves the screens, their
// previous-dialog chain and the round beneath as they were; its key table is the game's.
#include "ui/dialogs/UIHelp.h"

#include <set>
#include <string>
#include <vector>

#include "engine/KeyBindings.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "support/DesktopRecorder.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipOnePlayer.h"
#include "ui/dialogs/UITipOptions.h"
#include "ui/game/UIGame.h"
#include "ui/templates/HelpViews.h"

namespace {

using Strings = std::vector<std::string>;

class UIHelpTest : public GameSceneTest {
  protected:
    UIHelp& Help() { return *UIHelp::Of(At("UIHelp")); }
    // What the player sees of the game: the dialogs, the round, and the previous dialogs.
    std::string Snapshot() {
        auto state = SceneReport::State(scene);
        state.erase("time");
        state.erase("frame");
        std::string chain;
        const std::vector<UIDialog*> screens = {ctrl->uiGame, ctrl->uiLevel, ctrl->uiTipGameScore,
                                                ctrl->uiTipOptions, ctrl->uiTipOnePlayer};
        for (UIDialog* d : screens)
            chain += d->LastDialog() ? d->LastDialog()->GetNode().Name() + "," : "-,";
        return state.dump() + chain;
    }
};

struct Place {
    const char* name;
    std::vector<std::string> clicks;  // from the menu, each followed by the animations
    double wait;                      // then this long
};

class HelpEverywhere : public UIHelpTest, public ::testing::WithParamInterface<Place> {};

TEST_P(HelpEverywhere, OpensAndClosesLeavingEverythingAsItWas) {
    BuildAndStart();
    for (const std::string& path : GetParam().clicks) {
        Click(path);
        Settle();
    }
    Frames(int(GetParam().wait * 60));
    for (const eng::Key closer : {eng::Key::back, eng::Key::f1, eng::Key::enter}) {
        const std::string before = Snapshot();
        const Strings dialogs = Dialogs();
        Key(eng::Key::f1);
        ASSERT_TRUE(Help().IsOpen());
        Strings open = dialogs;
        open.push_back("UIHelp");
        EXPECT_EQ(SceneReport::State(scene)["dialogs"].get<Strings>(), open);
        // Keys meant for what lies beneath stay with the help.
        Key(eng::Key::h);
        Key(eng::Key::tab);
        Key(closer);
        EXPECT_FALSE(Help().IsOpen());
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_EQ(test::DesktopRecorder::Get().backgroundRequests, 0)
        << "the back key closed the help only";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpEverywhere,
    ::testing::Values(Place{"menu", {}, 0.0}, Place{"levelList", {"UIMenu/Levels"}, 0.0},
                      Place{"setupWithAListOpen", {"UIMenu/OnePlayer", "UITipOnePlayer/Size"}, 0.0},
                      Place{"practiceGame", {"UIMenu/OnePlayer", "UITipOnePlayer/Play"}, 0.6},
                      Place{"optionsOverAGame",
                            {"UIMenu/TowPlayers", "UITipTowPlayer/Play", "UIGame/Options"},
                            0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The round beneath goes on with its own timing: the computer plays during its pause while the
// help is open, as it would without it.
TEST_F(UIHelpTest, TheRoundBeneathKeepsItsTimeWhileTheHelpIsOpen) {
    BuildAndStart();
    Click("UIMenu/Levels");
    Settle();
    Click("UILevel/Bars/0");
    Settle();
    Frames(20);  // the opening round is the computer's (a fresh store's first play count)
    ASSERT_EQ(ctrl->uiGame->GetState(), UIGame::State::ide) << "the computer's pause";
    Key(eng::Key::f1);
    loop.RunFor(0.6);
    EXPECT_EQ(SceneReport::State(scene)["game"]["state"], "playerO_turn");
    EXPECT_TRUE(Help().IsOpen());
    Click("UIHelp/Close");
    EXPECT_FALSE(Help().IsOpen());
}

TEST_F(UIHelpTest, TheMenuAndTheGameScreenHaveAHelpControl) {
    BuildAndStart();
    Click("UIMenu/Help");
    EXPECT_TRUE(Help().IsOpen());
    Click("UIHelp/Close");
    Click("UIMenu/Levels");
    Settle();
    Click("UILevel/Bars/0");
    Settle();
    Click("UIGame/Help");
    EXPECT_TRUE(Help().IsOpen());
    // A click beneath the card reaches nothing of the game.
    Click("UIGame/Back");
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UIHelp"}));
}

// The help's key table is the table of bindings the game reads, every key named once, and the
// window's own shortcuts; every key the game reads has a binding.
TEST_F(UIHelpTest, TheKeyTableIsTheBindingTable) {
    BuildAndStart();
    std::vector<std::string> listed;
    for (const HelpViews::KeyRow& row : HelpViews::KeyTable()) {
        std::size_t from = 0;
        for (std::size_t comma; (comma = row.keys.find(", ", from)) != std::string::npos;
             from = comma + 2)
            listed.push_back(row.keys.substr(from, comma - from));
        listed.push_back(row.keys.substr(from));
    }
    std::vector<std::string> bound;
    std::set<int> keys;
    for (const eng::KeyBinding& binding : eng::kKeyBindings) {
        bound.push_back(std::string(binding.chord));
        keys.insert(int(binding.key));
    }
    for (const eng::WindowShortcut& shortcut : eng::kWindowShortcuts)
        bound.push_back(std::string(shortcut.chord));
    EXPECT_EQ(listed, bound);
    for (int key = int(eng::Key::back); key <= int(eng::Key::f1); ++key)
        EXPECT_EQ(keys.count(key), 1u) << "key " << key << " has no binding";
    // What the card shows is that table, row by row.
    Strings shown, expected;
    for (const HelpViews::KeyRow& row : HelpViews::KeyTable())
        expected.push_back(row.keys + ": " + row.action);
    const eng::Node& panel = At("UIHelp/Layer/Panel");
    for (std::size_t i = 0; i < panel.ChildCount(); ++i)
        if (panel.Child(i)->Name() == "Key")
            shown.push_back(panel.Child(i)->GetComponent<eng::Text>()->text);
    EXPECT_EQ(shown, expected);
}

}  // namespace
