// The level list as the player meets it: one bar per built-in level, locks that refuse clicks
// and say how they open, refreshes on every show, a click that starts exactly the bar's level,
// and the routes to the options and back to the menu.
#include <memory>
#include <string>

#include "data/DataLevels.h"
#include "engine/Resources.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UILevelBar.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/game/UIGame.h"

namespace {

using Strings = std::vector<std::string>;

// These tests drive the level list through the whole game: they open it from the menu, read its
// bars by scene path, and compare them with the shared level catalogue. Settling after a click
// lets the closing dialog finish and the next one open. Tests change catalogue records directly,
// then reopen the list so that the bars show the new state. Bar indices start at 0 while level ids
// start at 1, so bar 0 stands for level 1 and bar 11 for level 12.
class LevelList : public GameSceneTest {
  protected:
    void OpenList() {
        BuildAndStart();
        Click("UIMenu/Levels");
        Settle();
        ASSERT_EQ(Dialogs(), Strings{"UILevel"});
    }
    UILevelBar& Bar(int index) {
        return *At("UILevel/Bars/" + std::to_string(index)).GetComponent<UILevelBar>();
    }
    // Refers to the live widget text, so read it again after Reopen instead of relying on an
    // earlier value.
    const std::string& Text(int index, const char* part) {
        return At("UILevel/Bars/" + std::to_string(index) + "/" + part)
            .GetComponent<eng::Text>()
            ->text;
    }
    bool Locked(int index) {
        return At("UILevel/Bars/" + std::to_string(index) + "/Lock").ActiveSelf();
    }
    DataLevels& Catalogue() { return *DataLevels::Instance(); }
    // Back to the menu and into the list again.
    void Reopen() {
        Click("UILevel/Back");
        Settle();
        Click("UIMenu/Levels");
        Settle();
    }
};

TEST_F(LevelList, AFreshCatalogueShowsTheFirstLevelOpenAndTheRestLocked) {
    OpenList();
    ASSERT_EQ(ctrl->uiLevel->mLevelBars.size(), 12u);
    EXPECT_EQ(Text(0, "RowNum"), "3X3");
    EXPECT_EQ(Text(0, "Grade"), "easy");
    EXPECT_EQ(Text(0, "WinTimes"), "0 Wins");
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Bar(0).mClickBtn->IsInteractable());
    for (int i = 1; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Locked(i));
        EXPECT_FALSE(Bar(i).mClickBtn->IsInteractable());
        // Bar i shows level i + 1, so the loop covers levels 2 to 12. The expected size text is
        // built from the record: 3 rows give "3X3".
        const auto& level = *Catalogue().GetLevel(i + 1);
        const std::string rows = std::to_string(level.RowNum);
        EXPECT_EQ(Text(i, "RowNum"), rows + "X" + rows);
        EXPECT_EQ(Bar(i).mLevelId, i + 1);
    }
}

TEST_F(LevelList, BarsAreMadeOnceInCatalogueOrderWithTheirLogLines) {
    OpenList();
    Reopen();
    Strings made;
    for (const auto& line : Lines())
        if (line.rfind("CreatBars", 0) == 0) made.push_back(line);
    // The list has been shown twice by now; making the bars again on the second show would give 24
    // lines.
    ASSERT_EQ(made.size(), 12u);
    EXPECT_EQ(made.front(), "CreatBars level id = 1, rowNum = 3");
    EXPECT_EQ(ctrl->uiLevel->mLevelsList->ChildCount(), 12u);
}

TEST_F(LevelList, ALockedBarIgnoresClicks) {
    OpenList();
    Click("UILevel/Bars/1");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    EXPECT_EQ(ctrl->GetPresentLevel(), nullptr);
}

TEST_F(LevelList, ClickingABarStartsTheCatalogueRecordOfItsLevelOverTheList) {
    OpenList();
    // The record as the catalogue holds it at the time of the click.
    Catalogue().GetLevel(1)->WinTimes = 2;
    Click("UILevel/Bars/0");
    // The list closes first; the game screen opens when the close is done.
    EXPECT_EQ(ctrl->GetPresentLevel(), nullptr);
    Settle();
    // Compares pointers, not contents: the game must hold the catalogue's own record, so that
    // changes to it are seen on both sides.
    EXPECT_EQ(ctrl->GetPresentLevel(), Catalogue().GetLevel(1));
    EXPECT_EQ(ctrl->GetPresentLevel()->WinTimes, 2);
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
    EXPECT_EQ(ctrl->uiGame->LastDialog(), ctrl->uiLevel);
}

TEST_F(LevelList, AnUnlockShowsOnTheNextShowWithTheNewWinCount) {
    OpenList();
    Catalogue().GetLevel(1)->WinTimes = 3;
    Catalogue().SetLevelLock(2, false);
    EXPECT_TRUE(Locked(1)) << "the open list is not refreshed behind the player's back";
    Reopen();
    EXPECT_EQ(Text(0, "WinTimes"), "3 Wins");
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Bar(1).mClickBtn->IsInteractable());
    Click("UILevel/Bars/1");
    Settle();
    EXPECT_EQ(ctrl->GetPresentLevel()->ID, 2);
}

TEST_F(LevelList, EveryBarLiesInsideThePortraitCanvasAndTheLastStartsItsLevel) {
    OpenList();
    // Level 1 is open from the start, so unlocking begins at id 2. Bar 11 must be unlocked for the
    // final click to start its level.
    for (int id = 2; id <= 12; ++id)
        Catalogue().SetLevelLock(id, false);
    Reopen();
    // Starts far above the canvas so that the first bar passes the overlap check.
    float previousTop = 1e9f;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        scene.UpdateLayout();
        const eng::Rect rect = At("UILevel/Bars/" + std::to_string(i)).WorldRect();
        EXPECT_GE(rect.y, 0.0f);
        EXPECT_LE(rect.y + rect.h, 1280.0f);
        EXPECT_GE(rect.x, 0.0f);
        EXPECT_LE(rect.x + rect.w, 720.0f);
        // One column, top to bottom, with no overlap.
        EXPECT_LE(rect.y + rect.h, previousTop);
        // Y grows upwards, so rect.y is the bar's lower edge. If it is 900, the next bar's upper
        // edge, y + h, may be at most 900.
        previousTop = rect.y;
    }
    Click("UILevel/Bars/11");
    Settle();
    EXPECT_EQ(ctrl->GetPresentLevel()->ID, 12);
}

TEST_F(LevelList, OptionsFromTheListReturnToItAndTheListStillReturnsToTheMenu) {
    OpenList();
    Click("UILevel/Options");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UITipOptions"});
    Click("UITipOptions/Back");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    // Coming back from the options must not make them the list's previous dialog, or the back key
    // would lead to the options again instead of the menu.
    EXPECT_EQ(ctrl->uiLevel->LastDialog(), ctrl->uiMenu);
    Key(eng::Key::back);
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
}

TEST_F(LevelList, ABarWithoutACallbackOrWithALockedLevelHandsNothingOn) {
    OpenList();
    int calls = 0;
    UILevelBar& second = Bar(1);
    second.onClickCallback = [&calls](std::shared_ptr<DataLevel>) { ++calls; };
    // Pressed from code while its level is locked: still refused.
    second.OnClick();
    EXPECT_EQ(calls, 0);
    Catalogue().SetLevelLock(2, false);
    // The list was not reopened after the unlock, so the bar has to consult the current lock state
    // at the press, not what it last displayed.
    second.OnClick();
    EXPECT_EQ(calls, 1);
    second.onClickCallback = nullptr;
    second.OnClick();
    // Gives a close started by mistake time to finish, so the check below would notice that the
    // list had gone.
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
}

TEST_F(LevelList, AMissingBarTemplateMakesNoBarAndNoCrash) {
    Build();
    // Cleared between building the scene and its first frames, so the template is already gone
    // when the list first wants to make its bars.
    eng::Resources::Clear();
    eng::Node& parent = scene.CreateNode("Holder");
    EXPECT_EQ(UILevelBar::Create(parent, DataLevel{}, nullptr), nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);
    // The list then shows without bars.
    Frames(1);
    Click("UIMenu/Levels");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UILevel"});
    EXPECT_TRUE(ctrl->uiLevel->mLevelBars.empty());
}

TEST_F(LevelList, ALockedBarSaysHowManyWinsOnTheLevelBeforeOpenIt) {
    struct Case {
        int winsOnLevel1;
        const char* hint;  // on the bar of level 2
    };
    // The hint counts down from 3 wins: with 1 win, 3 - 1 = 2 are left. "More" appears once a win
    // has been made, and a single remaining win takes "opens" instead of "open".
    const Case cases[] = {
        {0, "3 wins on level 1 open it"},
        {1, "2 more wins on level 1 open it"},
        {2, "1 more win on level 1 opens it"},
    };
    OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winsOnLevel1);
        Catalogue().GetLevel(1)->WinTimes = c.winsOnLevel1;
        Reopen();
        EXPECT_EQ(Text(1, "UnlockHint"), c.hint);
        EXPECT_EQ(Text(1, "LevelNo"), "Level 2");
        EXPECT_EQ(Text(1, "Goal"), "");
        // The open level names its goal instead and has no hint.
        EXPECT_EQ(Text(0, "LevelNo"), "Level 1");
        EXPECT_EQ(Text(0, "Goal"), "3 in a row");
        EXPECT_EQ(Text(0, "UnlockHint"), "");
    }
    // Further down the list every locked bar names the level just before it.
    EXPECT_EQ(Text(11, "UnlockHint"), "3 wins on level 11 open it");
    // Setting the wins on the record is only half of the setup; the lock is lifted explicitly on
    // the next line.
    Catalogue().GetLevel(1)->WinTimes = 3;
    Catalogue().SetLevelLock(2, false);
    Reopen();
    EXPECT_EQ(Text(1, "UnlockHint"), "");
    EXPECT_EQ(Text(1, "Goal"), "4 in a row");
    // Level 2 is now open but has no wins, so the hint for level 3 asks for the full 3.
    EXPECT_EQ(Text(2, "UnlockHint"), "3 wins on level 2 open it");
}

TEST_F(LevelList, LockedBarsAreDrawnFadedAndTheirHintsAtFullStrength) {
    OpenList();
    // Returns the colour of the first draw command issued for the node, which is what reaches the
    // painter, not the colour set on the widget. A node without a command fails the test; the
    // default colour only lets the lambda return a value.
    const auto colourOf = [&](const eng::Node& node) {
        for (const auto& cmd : eng::render::DrawList::Build(scene))
            if (cmd.node == &node) return cmd.color;
        ADD_FAILURE() << node.Name() << " is not drawn";
        return eng::Color{};
    };
    const eng::Node& open = At("UILevel/Bars/0");
    const eng::Node& locked = At("UILevel/Bars/1");
    EXPECT_EQ(colourOf(open).a, 255);
    EXPECT_LT(colourOf(locked).a, 255);
    EXPECT_EQ(colourOf(At("UILevel/Bars/0/RowNum")).a, 255);
    EXPECT_LT(colourOf(At("UILevel/Bars/1/RowNum")).a, 255);
    // The hint sits under the faded bar in the tree yet must stay opaque, unlike the row text
    // beside it, so the fade must not reach it.
    EXPECT_EQ(colourOf(At("UILevel/Bars/1/UnlockHint")).a, 255);
}

}  // namespace
