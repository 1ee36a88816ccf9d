// The dialog framework as the screens use it: clicks during a close, one back-key press
// reaching every active dialog, and where the keyboard focus is when a dialog opens.
#include "core/UIDialog.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/players/DataGameResult.h"
#include "support/GameSceneTest.h"
#include "support/InputDriver.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UILevelBar.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/game/UIGame.h"

namespace {

// Screens opening over and returning to one another in the whole game.
class DialogFlow : public GameSceneTest {};

using Strings = std::vector<std::string>;

// A dialog with one button whose action closes the dialog with its animation.
class ClosingDialog : public UIDialog {
  public:
    int closeCallbacks = 0;
    void CloseWithAnimation() {
        Close(true, false, [this] { ++closeCallbacks; });
    }
};

class ClickDuringClose : public SceneTest {
  protected:
    ClickDuringClose() {
        eng::EventSystem::Install(scene);
        eng::Node& root = scene.CreateNode("Dialog");
        root.Stretch();
        dialog = &root.AddComponent<ClosingDialog>();
        auto& tween = root.AddComponent<eng::TweenPlayer>();
        tween.duration = 0.3f;
        tween.TweenAlpha(0.0f, 1.0f);
        dialog->aniDialog = &tween;
        eng::Node& button = root.CreateChild("Close");
        button.sizeDelta = {200.0f, 100.0f};
        button.AddComponent<eng::Button>().AddListener([this] { dialog->CloseWithAnimation(); });
        centre = button.WorldRect().Center();
        dialog->Show(false, nullptr, nullptr);
        Frames(2);
    }
    void Press() { test::QueueClick(scene, centre); }

    ClosingDialog* dialog = nullptr;
    eng::Vec2 centre;
};

TEST_F(ClickDuringClose, ADoubleClickOnAClosingControlClosesOnceWithOneCallback) {
    struct Case {
        const char* name;
        int framesBetween;
    };
    for (const Case c : {Case{"same frame", 0}, Case{"next frame", 1}, Case{"mid-close", 9}}) {
        SCOPED_TRACE(c.name);
        dialog->closeCallbacks = 0;
        dialog->Show(false, nullptr, nullptr);
        Frames(2);
        Press();
        if (c.framesBetween > 0) {
            Frames(c.framesBetween);
            Press();
        } else {
            Press();
        }
        loop.RunFor(0.6);
        EXPECT_EQ(dialog->closeCallbacks, 1);
        EXPECT_FALSE(dialog->GetNode().ActiveSelf());
    }
}

TEST_F(ClickDuringClose, CodeStillClosesAClosingDialogAtOnce) {
    Press();
    Frames(1);
    ASSERT_TRUE(dialog->IsClosing());
    // The framework's own calls are not clicks: a close from code finishes at once.
    dialog->Close(false, false, [this] { dialog->closeCallbacks += 10; });
    EXPECT_EQ(dialog->closeCallbacks, 10);
    EXPECT_FALSE(dialog->GetNode().ActiveSelf());
}

TEST_F(DialogFlow, OneBackKeyPressReachesTheResultDialogAndTheGameScreenBeneath) {
    BuildAndStart();
    Click("UIMenu/Levels");
    Settle();
    ctrl->StartGame(std::make_shared<DataLevel>(3, 3, Define::LevelGrade::easy));
    ctrl->uiLevel->Close(true, false, nullptr);
    Settle();
    ctrl->uiTipGameScore->Show(true, nullptr, nullptr);
    Settle();
    ASSERT_EQ(Dialogs(), (Strings{"UIGame", "UITipGameScore"}));
    Key(eng::Key::back);
    Settle();
    // The result dialog has no previous dialog; the game screen returns to the level list.
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    EXPECT_EQ(ctrl->uiLevel->LastDialog(), ctrl->uiMenu);
}

TEST_F(DialogFlow, TheGameScreenIgnoresTheBackKeyWithoutAPreviousDialog) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->uiGame->Show(true, nullptr, nullptr);
    Settle();
    Key(eng::Key::back);
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
}

TEST_F(DialogFlow, EveryDialogLiesOverTheScreensBeforeIt) {
    BuildAndStart();
    // Tree order is drawing order: a dialog shown over another must come later.
    const Strings order = {"UIMenu", "UILevel",        "UITipOnePlayer", "UITipTowPlayer",
                           "UIGame", "UITipGameScore", "UITipOptions",   "UITipRate"};
    std::size_t last = 0;
    for (const auto& name : order) {
        eng::Node& root = At(name);
        EXPECT_GT(root.SiblingIndex() + 1, last) << name;
        last = root.SiblingIndex() + 1;
        // A full-screen backdrop takes the pointer so nothing beneath reacts.
        eng::Node* backdrop = root.FindChild("Backdrop");
        ASSERT_NE(backdrop, nullptr) << name;
        EXPECT_TRUE(backdrop->GetComponent<eng::Image>()->raycastTarget) << name;
        EXPECT_EQ(backdrop->LocalRect(), (eng::Rect{0, 0, 720, 1280})) << name;
    }
}

class FocusOnOpen : public GameSceneTest {
  protected:
    eng::EventSystem& Events() { return *eng::EventSystem::Of(scene); }
    std::string Focused() {
        const eng::Control* focused = Events().Focused();
        return focused ? focused->GetNode().Name() : "";
    }
    // The control the painter draws the focus ring around, or "".
    std::string Ringed() {
        for (const auto& cmd : eng::render::DrawList::Build(scene))
            if (cmd.kind == eng::render::DrawCommand::Kind::focusRing) return cmd.node->Name();
        return "";
    }
};

TEST_F(FocusOnOpen, AfterTheKeyboardADialogOpensWithItsFirstControlFocused) {
    BuildAndStart();
    // The mouse opens a dialog: no focus shown there.
    Click("UIMenu/TowPlayers");
    Settle();
    EXPECT_FALSE(Events().FocusVisible());
    EXPECT_EQ(Ringed(), "");
    // The back key brings the menu back, focused on its first button with the ring around it.
    Key(eng::Key::back);
    Settle();
    EXPECT_EQ(Focused(), "Levels");
    EXPECT_TRUE(Events().FocusVisible());
    EXPECT_EQ(Ringed(), "Levels");
    struct Step {
        std::vector<eng::Key> keys;
        const char* dialog;
        const char* focused;
    };
    const Step steps[] = {
        {{eng::Key::down, eng::Key::enter}, "UITipOnePlayer", "Size"},
        {{eng::Key::back}, "UIMenu", "Levels"},
        {{eng::Key::down, eng::Key::down, eng::Key::enter}, "UITipTowPlayer", "Size"},
        {{eng::Key::back}, "UIMenu", "Levels"},
        {{eng::Key::down, eng::Key::down, eng::Key::down, eng::Key::enter},
         "UITipOptions",
         "Music"},
        {{eng::Key::back}, "UIMenu", "Levels"},
        // The level list starts on the newest open level: level 1 of a fresh catalogue.
        {{eng::Key::enter}, "UILevel", "UILevelBar"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dialog);
        for (eng::Key key : step.keys)
            Key(key);
        Settle();
        EXPECT_EQ(Dialogs(), Strings{step.dialog});
        EXPECT_EQ(Focused(), step.focused);
        EXPECT_EQ(Ringed(), step.focused);
    }
    EXPECT_EQ(Events().Focused(), ctrl->uiLevel->mLevelBars[0]->mClickBtn);
}

TEST_F(FocusOnOpen, TheRatingPromptOverTheResultTakesTheFocusAndNoRingShowsUnderItsDim) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartFightGame(std::make_shared<DataLevel>(3, 3, Define::LevelGrade::easy));
    Settle();
    Key(eng::Key::tab);
    // Both open in the same step; the prompt lies over the result dialog.
    DataGameResult result;
    result.SetGameResult(Define::Pieces::O);
    ctrl->ShowTipRate();
    ctrl->ShowGameResult(result);
    Settle();
    ASSERT_EQ(Dialogs(), (Strings{"UIGame", "UITipGameScore", "UITipRate"}));
    // Continue, so that an Enter meant for the result gives no rating.
    EXPECT_EQ(Focused(), "Continue");
    // Focus put on a covered control of the result dialog is not ringed through the dim layer.
    Events().SetFocus(At("UITipGameScore/TryAgain").GetComponent<eng::Button>(), true);
    EXPECT_EQ(Ringed(), "");
    // Once the prompt has gone, the ring shows.
    ctrl->uiTipRate->Continue();
    Settle();
    EXPECT_EQ(Ringed(), "TryAgain");
}

// Opened under the mouse (or at start), a dialog offers its first control the focus without a
// ring: Enter or Space presses it at once, and the first navigation key shows the ring there
// instead of moving it. A click takes the offer back, as it takes the focus.
TEST_F(FocusOnOpen, ADialogOpenedUnderTheMouseOffersItsFirstControlToEnterAndSpace) {
    BuildAndStart();
    Settle();
    EXPECT_EQ(Focused(), "Levels");
    EXPECT_FALSE(Events().FocusVisible());
    EXPECT_EQ(Ringed(), "");
    Key(eng::Key::enter);
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    Key(eng::Key::back);
    Settle();

    Click("UIMenu/Options");
    Settle();
    EXPECT_EQ(Focused(), "Music");
    EXPECT_FALSE(Events().FocusVisible());
    Key(eng::Key::down);
    EXPECT_EQ(Focused(), "Music") << "the first key shows where the focus is";
    EXPECT_EQ(Ringed(), "Music");
    Key(eng::Key::down);
    EXPECT_EQ(Focused(), "Sound");
    Key(eng::Key::back);
    Settle();

    // The menu came back from the keyboard, ringed; opened again by a click, the offered focus
    // of the next dialog starts from nothing the mouse did.
    Click("UIMenu/TowPlayers");
    Settle();
    EXPECT_EQ(Focused(), "Size");
    EXPECT_FALSE(Events().FocusVisible());
    Key(eng::Key::space);
    EXPECT_TRUE(Events().FocusVisible());
}

}  // namespace
