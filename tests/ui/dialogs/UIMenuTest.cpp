// The main menu's routes, its back key, and the back key on the dialogs it leads to.
#include "ui/dialogs/UIMenu.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/TweenPlayer.h"
#include "support/DesktopRecorder.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UITipOnePlayer.h"
#include "ui/dialogs/UITipOptions.h"
#include "ui/dialogs/UITipTowPlayer.h"

namespace {

// The main menu in the whole game.
class UIMenuTest : public GameSceneTest {};

using Strings = std::vector<std::string>;

struct Route {
    const char* control;
    const char* opens;
};

const Route kRoutes[] = {
    {"UIMenu/Levels", "UILevel"},
    {"UIMenu/OnePlayer", "UITipOnePlayer"},
    {"UIMenu/TowPlayers", "UITipTowPlayer"},
    {"UIMenu/Options", "UITipOptions"},
};

TEST_F(UIMenuTest, EachMenuControlOpensItsDialogOverTheMenuAndBackReturnsToIt) {
    BuildAndStart();
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.control);
        Click(route.control);
        // The menu closes with its animation first; the dialog opens from the close callback.
        EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
        Settle();
        ASSERT_EQ(Dialogs(), Strings{route.opens});
        auto* opened = At(route.opens).GetComponent<UIDialog>();
        EXPECT_EQ(opened->LastDialog(), ctrl->uiMenu);
        Key(eng::Key::back);
        Settle();
        EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    }
}

TEST_F(UIMenuTest, TheBackKeyOnTheMenuSendsTheGameToTheBackgroundAndClosesNothing) {
    BuildAndStart();
    Settle();
    Key(eng::Key::back);
    Settle();
    EXPECT_EQ(test::DesktopRecorder::Get().backgroundRequests, 1);
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    EXPECT_TRUE(At("UIMenu/Levels").GetComponent<eng::Button>()->IsInteractable());
}

TEST_F(UIMenuTest, AClosingMenuTakesNoMoreClicks) {
    BuildAndStart();
    Settle();
    // A double click: the second press lands while the menu's close is animating.
    Click("UIMenu/Levels");
    EXPECT_FALSE(At("UIMenu/OnePlayer").GetComponent<eng::Button>()->IsInteractable());
    Click("UIMenu/Levels");
    Click("UIMenu/OnePlayer");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    EXPECT_EQ(ctrl->uiLevel->LastDialog(), ctrl->uiMenu);
    // Shown once: a second show would have restarted its animation after the first ended.
    EXPECT_FALSE(ctrl->uiLevel->aniDialog->IsRunning());
}

TEST_F(UIMenuTest, OptionsFromTheLevelListReturnToTheListWhichStillReturnsToTheMenu) {
    BuildAndStart();
    Click("UIMenu/Levels");
    Settle();
    Click("UILevel/Options");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UITipOptions"});
    Click("UITipOptions/Back");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    EXPECT_EQ(ctrl->uiLevel->LastDialog(), ctrl->uiMenu);
    Click("UILevel/Back");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
}

}  // namespace
