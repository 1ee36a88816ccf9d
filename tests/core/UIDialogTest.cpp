// Showing, closing, the previous-dialog chain and the back key.
#include "core/UIDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/TweenPlayer.h"
#include "support/TestScene.h"

namespace {

// One list shared by all dialogs and callbacks of a test, so the order of events across them can
// be checked, not just the order within one dialog.
struct Journal {
    std::vector<std::string> lines;
};

// A dialog that writes what happens to it into a shared journal.
class JournalDialog : public UIDialog {
  public:
    JournalDialog(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    using UIDialog::LastDialog;

  protected:
    // The line is written before the base class acts, so it stands ahead of anything that call
    // sets off.
    void OnShow() override {
        journal_.lines.push_back(tag_ + ":OnShow");
        UIDialog::OnShow();
    }
    // The two lines bracket the base class's close, so whatever it runs directly shows up between
    // them. The second tells whether the node was already inactive when that call returned.
    void DoClose() override {
        journal_.lines.push_back(tag_ + ":DoClose");
        UIDialog::DoClose();
        journal_.lines.push_back(tag_ + (GetNode().ActiveSelf() ? ":still active" : ":inactive"));
    }

  private:
    Journal& journal_;
    std::string tag_;
};

class UIDialogTest : public SceneTest {
  protected:
    // Builds a hidden dialog tagged with its node's name. With an animation length of 0 it gets no
    // tween and aniDialog is left alone; otherwise a scale tween of that many seconds is attached.
    JournalDialog& Make(const std::string& name, float animation = 0.0f) {
        eng::Node& node = scene.CreateNode(name);
        auto& dialog = node.AddComponent<JournalDialog>(journal, name);
        if (animation > 0.0f) {
            auto& tween = node.AddComponent<eng::TweenPlayer>();
            tween.duration = animation;
            tween.TweenScale({0.8f, 0.8f}, {1, 1});
            // Disabled, so that the tween does not start playing before the dialog is shown.
            tween.SetEnabled(false);
            dialog.aniDialog = &tween;
        }
        node.SetActive(false);
        return dialog;
    }
    // The text is copied into the callback, which may run many frames after the caller's string is
    // gone.
    Callback<> Note(std::string what) {
        return [this, what] { journal.lines.push_back(what); };
    }
    Journal journal;
};

TEST_F(UIDialogTest, ShowWithoutAnimationRunsOnShowAtTheEndOfTheFrame) {
    JournalDialog& d = Make("A");
    Frames(1);
    bool shownDuringTick = false;
    struct Caller : eng::Component {
        std::function<void()> act;
        void OnTick() override {
            // The action runs in one tick only: it is cleared afterwards, and later ticks find
            // nothing to call.
            if (act) act();
            act = nullptr;
        }
    };
    auto& caller = scene.CreateNode("caller").AddComponent<Caller>();
    Frames(1);
    caller.act = [&] {
        d.Show(true, nullptr, Note("shown"));
        // Sampled inside the tick, straight after Show. It stays false although the lines are
        // there once the frame is over, which places OnShow later in that same frame.
        shownDuringTick = !journal.lines.empty();
    };
    Frames(1);
    EXPECT_FALSE(shownDuringTick);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A:OnShow", "shown"}));
    EXPECT_TRUE(d.GetNode().ActiveSelf());
}

TEST_F(UIDialogTest, ShowWithAnimationRunsOnShowWhenItsDurationHasPassed) {
    JournalDialog& d = Make("A", 0.25f);
    d.Show(true, nullptr, Note("shown"));
    // At 60 frames a second, 14 frames make 0.233 s, just short of the 0.25 s animation, and the
    // 15th reaches it.
    Frames(14);  // 0.233 s
    EXPECT_TRUE(journal.lines.empty());
    Frames(1);  // 0.25 s
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A:OnShow", "shown"}));
}

TEST_F(UIDialogTest, CloseWithoutAnimationFinishesInsideTheCall) {
    JournalDialog& menu = Make("Menu");
    JournalDialog& list = Make("List");
    menu.Show(false, nullptr, nullptr);
    list.Show(false, &menu, nullptr);
    // Lets both pending shows finish, so that clearing the journal leaves only what the close
    // writes.
    Frames(1);
    journal.lines.clear();
    menu.GetNode().SetActive(false);

    list.Close(true, true, Note("closed"));
    // Menu:OnShow is missing although the menu is active again, because no frame has run since the
    // close.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"List:DoClose", "closed", "List:inactive"}));
    // The previous dialog is shown again (with its animation) as part of the close.
    EXPECT_TRUE(menu.GetNode().ActiveSelf());
}

TEST_F(UIDialogTest, CloseRunsCallbackThenShowsPreviousKeepingItsChainThenDeactivates) {
    JournalDialog& root = Make("Root");
    JournalDialog& menu = Make("Menu");
    JournalDialog& list = Make("List", 0.2f);
    menu.Show(false, &root, nullptr);
    list.Show(false, &menu, nullptr);
    Frames(1);
    menu.GetNode().SetActive(false);
    journal.lines.clear();

    // The callback records the menu's state at the moment it runs, which shows that it comes
    // before the previous dialog is brought back.
    list.Close(true, true, [&] {
        journal.lines.push_back(std::string("callback, menu active: ") +
                                (menu.GetNode().ActiveSelf() ? "yes" : "no"));
    });
    EXPECT_TRUE(list.GetNode().ActiveSelf());  // the hide animation plays first
    loop.RunFor(0.2);
    // The menu is reactivated during the close, but its OnShow comes after the list has been
    // deactivated, hence the last place.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"List:DoClose", "callback, menu active: no",
                                                       "List:inactive", "Menu:OnShow"}));
    EXPECT_TRUE(menu.GetNode().ActiveSelf());
    // Being shown again by the list does not overwrite the menu's own previous dialog, so closing
    // the menu can still lead back to the root.
    EXPECT_EQ(menu.LastDialog(), &root);
}

TEST_F(UIDialogTest, CloseWithShowLastButNoPreviousOnlyDeactivates) {
    JournalDialog& d = Make("A");
    d.Show(false, nullptr, nullptr);
    Frames(1);
    journal.lines.clear();
    d.Close(false, true, Note("closed"));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A:DoClose", "closed", "A:inactive"}));
    EXPECT_EQ(scene.RootCount(), 1u + 0u);  // nothing else was made or shown
}

TEST_F(UIDialogTest, OneBackKeyPressReachesEveryActiveDialogInTheSameFrame) {
    JournalDialog& game = Make("Game");
    JournalDialog& result = Make("Result");
    JournalDialog& hidden = Make("Hidden");
    game.Show(false, nullptr, nullptr);
    result.Show(false, nullptr, nullptr);
    Frames(1);
    journal.lines.clear();
    scene.GetInput().PushKey(eng::Key::back);
    Frames(1);
    // Each dialog closes completely before the next one starts, in the order they were created and
    // shown. The hidden dialog writes nothing.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Game:DoClose", "Game:inactive",
                                                       "Result:DoClose", "Result:inactive"}));
    EXPECT_FALSE(hidden.GetNode().ActiveSelf());
}

TEST_F(UIDialogTest, AClosingDialogTakesNoControlInputUntilShownAgain) {
    JournalDialog& d = Make("A", 0.3f);
    d.Show(false, nullptr, nullptr);
    Frames(1);
    d.Close(true, false, nullptr);
    EXPECT_TRUE(d.IsClosing());
    // During the 0.3 s hide animation the node is still active, so input has to be refused
    // separately.
    EXPECT_FALSE(d.GetNode().AcceptsInputInHierarchy());
    loop.RunFor(0.3);
    EXPECT_FALSE(d.IsClosing());
    d.Show(false, nullptr, nullptr);
    // Input is accepted again as soon as Show returns, without a frame in between.
    EXPECT_TRUE(d.GetNode().AcceptsInputInHierarchy());
}

TEST_F(UIDialogTest, AnAnimationRewoundByAnInstantCloseIsPlayedByTheNextShow) {
    JournalDialog& d = Make("A", 0.2f);
    d.aniDialog->Sample(1.0f);  // as a scene may build it: fully shown
    // Closing without animation still rewinds the tween to 0, so the next animated show has its
    // whole length to play.
    d.Close(false, false, nullptr);
    EXPECT_FLOAT_EQ(d.aniDialog->Factor(), 0.0f);
    d.Show(true, nullptr, nullptr);
    // Six frames are about 0.1 s, half of the 0.2 s animation, so the factor must lie strictly
    // between its ends.
    Frames(6);
    EXPECT_GT(d.aniDialog->Factor(), 0.0f);
    EXPECT_LT(d.aniDialog->Factor(), 1.0f);
    loop.RunFor(0.2);
    EXPECT_FLOAT_EQ(d.aniDialog->Factor(), 1.0f);

    d.Close(true, false, nullptr);
    loop.RunFor(0.25);
    EXPECT_FLOAT_EQ(d.aniDialog->Factor(), 0.0f);
    // The animated close left the factor at 0, a scale of 0.8. A show that skips the animation
    // must set the end state itself, or the dialog would stay shrunken.
    d.Show(false, nullptr, nullptr);  // without its animation it still appears in full
    EXPECT_FLOAT_EQ(d.aniDialog->Factor(), 1.0f);
    EXPECT_FLOAT_EQ(d.GetNode().localScale.x, 1.0f);
}

TEST_F(UIDialogTest, DeactivatingADialogEndsItsPendingShow) {
    JournalDialog& d = Make("A", 0.3f);
    d.Show(true, nullptr, Note("shown"));
    Frames(2);
    d.GetNode().SetActive(false);
    // Half a second is well past the 0.3 s animation, so a show that was still pending would have
    // written its lines by now.
    loop.RunFor(0.5);
    EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
