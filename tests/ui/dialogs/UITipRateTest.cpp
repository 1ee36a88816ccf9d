// The rating prompt on screen: star marks while it closes, the rating recorded after the closing
// animation, Continue and the back key recording nothing, and the prompt offered after
// one-player wins at due play counts only.
#include <memory>
#include <string>

#include "data/DataStats.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "platform/AdSdk.h"
#include "rules/players/DataGameResult.h"
#include "support/DesktopRecorder.h"
#include "support/GameSceneTest.h"
#include "support/InputDriver.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/game/UIGame.h"

namespace {

using Strings = std::vector<std::string>;

class RatePrompt : public GameSceneTest {
  protected:
    void OpenPrompt() {
        BuildAndStart();
        ctrl->ShowTipRate();
        Settle();
        ASSERT_TRUE(Prompt().GetNode().ActiveSelf());
    }
    UITipRate& Prompt() { return *ctrl->uiTipRate; }
    Strings MarksShown() {
        Strings shown;
        for (eng::Node* mark : Prompt().mStars)
            if (mark->ActiveSelf()) shown.push_back(mark->Parent()->Name());
        return shown;
    }
    bool Rated() { return DataStats::Instance()->isRated(); }
};

TEST_F(RatePrompt, ThreeStarsStayMarkedWhileClosingAndAreRecordedAfterwards) {
    OpenPrompt();
    Click("UITipRate/Star3");
    EXPECT_EQ(MarksShown(), (Strings{"Star1", "Star2", "Star3"}));
    EXPECT_TRUE(Prompt().IsClosing());
    EXPECT_FALSE(Rated()) << "recorded only when the closing animation is over";
    Settle();
    EXPECT_FALSE(Prompt().GetNode().ActiveSelf());
    EXPECT_TRUE(Rated());
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, "");
    // Shown again, it starts with no star marked.
    ctrl->ShowTipRate();
    Settle();
    EXPECT_TRUE(MarksShown().empty());
}

TEST_F(RatePrompt, FourOrFiveStarsOpenTheStorePage) {
    for (const char* star : {"UITipRate/Star4", "UITipRate/Star5"}) {
        SCOPED_TRACE(star);
        if (!ctrl) {
            OpenPrompt();
        } else {
            ctrl->ShowTipRate();
            Settle();
        }
        test::ClearRecorded();
        Click(star);
        Settle();
        EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, AdSdk::StoreLink());
        EXPECT_TRUE(Rated());
    }
}

TEST_F(RatePrompt, ContinueAndTheBackKeyCloseWithoutRecording) {
    OpenPrompt();
    Click("UITipRate/Continue");
    Settle();
    EXPECT_FALSE(Prompt().GetNode().ActiveSelf());
    ctrl->ShowTipRate();
    Settle();
    Key(eng::Key::back);
    Settle();
    EXPECT_FALSE(Prompt().GetNode().ActiveSelf());
    EXPECT_FALSE(Rated());
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, "");
    // Nothing else opens: the prompt has no previous dialog.
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
}

TEST_F(RatePrompt, TheBackKeyDuringAStarsCloseKeepsTheRating) {
    OpenPrompt();
    Click("UITipRate/Star5");
    Key(eng::Key::back);
    Settle();
    EXPECT_TRUE(Rated());
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, AdSdk::StoreLink());
}

TEST_F(RatePrompt, WithoutStarMarksTheStarsDoNothingButContinueStillCloses) {
    OpenPrompt();
    Prompt().mStars.clear();
    Click("UITipRate/Star4");
    Settle();
    EXPECT_TRUE(Prompt().GetNode().ActiveSelf());
    EXPECT_FALSE(Rated());
    Click("UITipRate/Continue");
    Settle();
    EXPECT_FALSE(Prompt().GetNode().ActiveSelf());
}

// One-player wins at play counts 1, 2 and 3 (as the game screen counts them): the prompt opens
// over the result dialog at 1 and 3; after Continue it comes back, after a star it does not.
TEST_F(RatePrompt, OnePlayerWinsOfferThePromptAtDuePlayCountsUntilRated) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartFightGame(std::make_shared<DataLevel>(3, 3, Define::LevelGrade::easy));
    Settle();
    struct Step {
        int playTimes;
        bool prompt;
        const char* leave;  // how the prompt is left when it opens
    };
    for (const Step step : {Step{1, true, "UITipRate/Continue"}, Step{2, false, nullptr},
                            Step{3, true, "UITipRate/Star2"}, Step{6, false, nullptr}}) {
        SCOPED_TRACE(step.playTimes);
        while (DataStats::Instance()->playTimes() < step.playTimes)
            DataStats::Instance()->StartGame(*ctrl->GetPresentLevel());
        ASSERT_EQ(DataStats::Instance()->playTimes(), step.playTimes);
        DataGameResult result;
        result.SetGameResult(Define::Pieces::O);
        ctrl->ShowGameResult(result);
        Settle();
        EXPECT_EQ(Prompt().GetNode().ActiveSelf(), step.prompt);
        EXPECT_TRUE(ctrl->uiTipGameScore->GetNode().ActiveSelf());
        if (step.leave) {
            Click(step.leave);
            Settle();
            // The result dialog stays open beneath.
            EXPECT_TRUE(ctrl->uiTipGameScore->GetNode().ActiveSelf());
        }
        ctrl->uiTipGameScore->Close(false, false, nullptr);
    }
}

TEST_F(RatePrompt, LossesDrawsAndTwoPlayerWinsNeverOfferIt) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    DataStats::Instance()->StartGame(DataLevel{});
    ASSERT_EQ(DataStats::Instance()->playTimes(), 1);
    struct Case {
        std::shared_ptr<DataLevel> level;
        Define::Pieces side;
    };
    const auto onePlayer = std::make_shared<DataLevel>(4, 3, Define::LevelGrade::hard);
    for (const Case& c :
         {Case{onePlayer, Define::Pieces::X}, Case{onePlayer, Define::Pieces::empty},
          Case{std::make_shared<DataLevel>(4, 3), Define::Pieces::O}}) {
        SCOPED_TRACE(Name(c.side));
        // The present level is set without the game screen counting another play.
        ctrl->StartFightGame(c.level);
        ctrl->uiGame->Close(false, false, nullptr);
        DataGameResult result;
        result.SetGameResult(c.side);
        ctrl->ShowGameResult(result);
        Settle();
        EXPECT_FALSE(Prompt().GetNode().ActiveSelf());
        ctrl->uiTipGameScore->Close(false, false, nullptr);
    }
}

TEST_F(RatePrompt, StarsFillUpToTheOneUnderThePointerOrTheKeyboardFocus) {
    OpenPrompt();
    const auto filled = [&] {
        Strings out;
        for (eng::Node* fill : Prompt().mStarFills)
            if (fill->ActiveSelf()) out.push_back(fill->Parent()->Name());
        return out;
    };
    const auto hover = [&](const char* star) {
        test::QueueHover(scene, At(std::string("UITipRate/") + star));
        Frames(1);
    };
    EXPECT_TRUE(filled().empty());
    hover("Star3");
    EXPECT_EQ(filled(), (Strings{"Star1", "Star2", "Star3"}));
    EXPECT_EQ(Prompt().PreviewedStars(), 3);
    hover("Continue");
    EXPECT_TRUE(filled().empty());
    // The keyboard: the first Tab shows where the prompt put the focus (Continue), the next
    // goes on to the stars; the focus moving along them fills them as it goes.
    Key(eng::Key::tab);
    ASSERT_TRUE(eng::EventSystem::Of(scene)->FocusVisible());
    ASSERT_EQ(&eng::EventSystem::Of(scene)->Focused()->GetNode(), &At("UITipRate/Continue"));
    EXPECT_TRUE(filled().empty());
    Key(eng::Key::tab);
    ASSERT_EQ(eng::EventSystem::Of(scene)->Focused(), Prompt().mStarControls[0]);
    EXPECT_EQ(filled(), Strings{"Star1"});
    Key(eng::Key::right);
    EXPECT_EQ(filled(), (Strings{"Star1", "Star2"}));
    EXPECT_TRUE(MarksShown().empty()) << "filling is not choosing";
    // Chosen: the marks show the rating while the dialog closes, the fills step aside.
    Key(eng::Key::enter);
    EXPECT_EQ(MarksShown(), (Strings{"Star1", "Star2"}));
    Frames(1);
    EXPECT_TRUE(filled().empty());
}

}  // namespace
