// The controller's start-up, routes, sound switches, and pause and resume.
#include "app/GameContrl.h"

#include <algorithm>
#include <limits>

#include "core/UIDialog.h"
#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "engine/AudioSource.h"
#include "platform/AdSdk.h"
#include "support/DesktopRecorder.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/game/UIGame.h"

namespace {

// The controller in the whole game scene.
class GameContrlTest : public GameSceneTest {};
// A bare controller (rules tests, the simulator).
class ControllerAlone : public SceneTest {};

using Strings = std::vector<std::string>;

// Tells whether a clip of exactly this name is among the plays recorded so far; the order and
// number of plays do not matter.
bool Played(const std::string& clip) {
    const auto& log = test::RecordedPlays();
    return std::find(log.begin(), log.end(), clip) != log.end();
}

TEST_F(GameContrlTest, StartUpLeavesOnlyTheMenuActiveThoughEveryScreenWasBuiltActive) {
    Build();
    // The controller's creation closed the eight screens at once, before any frame.
    EXPECT_EQ(Dialogs(), Strings{});
    Frames(2);
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    // Once things have settled the menu must still be alone, so a screen that opened late would be
    // caught here.
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    // The menu opened at the start has no dialog before it to return to.
    EXPECT_EQ(ctrl->uiMenu->LastDialog(), nullptr);
}

TEST_F(GameContrlTest, StartUpSetsTheControllerInstanceAndStartsTheAnalytics) {
    Build();
    EXPECT_EQ(GameContrl::gGameCtrl, ctrl);
    ASSERT_NE(AdSdk::Instance(), nullptr);
    const auto& counts = AdSdk::Instance()->Analytics()->GetCounts();
    EXPECT_EQ(counts.starts, 1);
    EXPECT_EQ(counts.debugSwitches, 1);
    Frames(1);
    const Strings lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ad_opts = "), lines.end());
}

// The rows below fill this by position, music first: {false, true} is music off with sound on.
struct SavedSwitches {
    bool music, sound;
};

void PrintTo(const SavedSwitches& c, std::ostream* os) {
    *os << "music " << c.music << ", sound " << c.sound;
}

class StartUpSwitches : public GameSceneTest,
                        public ::testing::WithParamInterface<SavedSwitches> {};

TEST_P(StartUpSwitches, SavedSwitchesReachThePlayersBeforeTheMenuShows) {
    const SavedSwitches saved = GetParam();
    // Both switches are stored before Build, because the controller takes them over while it
    // starts.
    DataSetting::Instance()->SetGameMusic(saved.music);
    DataSetting::Instance()->SetGameSound(saved.sound);
    Build();
    // The menu is shown in the controller's start, in the first frame; the players are set by
    // then, and a music player that is off never made a sound.
    Frames(1);
    EXPECT_EQ(ctrl->mAudioMusic->Enabled(), saved.music);
    EXPECT_EQ(ctrl->mAudioSound->Enabled(), saved.sound);
    EXPECT_TRUE(ctrl->uiMenu->GetNode().ActiveSelf());
    Frames(1);
    // The check works both ways: with music on the clip must have been played by the second frame,
    // and with it off it must not appear at all.
    EXPECT_EQ(Played(GameScene::kMusicClip), saved.music);
}

// All four combinations are needed. The two mixed rows fail if the switches are swapped, which the
// equal ones could not show.
INSTANTIATE_TEST_SUITE_P(Saved, StartUpSwitches,
                         ::testing::Values(SavedSwitches{true, true}, SavedSwitches{false, true},
                                           SavedSwitches{true, false},
                                           SavedSwitches{false, false}));

TEST_F(GameContrlTest, PauseAndResumeSendOneAnalyticsNoticeEachAndNothingElse) {
    BuildAndStart();
    Settle();
    // The log is compared as a whole below, so the start-up lines have to be dropped first.
    eng::log::ClearCapture();
    const Strings before = Dialogs();
    scene.SetPaused(true);
    scene.SetPaused(false);
    // Pause and resume are both set before a frame runs. These frames give anything that would
    // follow late the time to show up.
    Frames(3);
    const auto& counts = AdSdk::Instance()->Analytics()->GetCounts();
    EXPECT_EQ(counts.pauses, 1);
    EXPECT_EQ(counts.resumes, 1);
    // Comparing every line, and not searching for two, is what proves that nothing else was
    // logged.
    EXPECT_EQ(AllLines(), (Strings{"[Analytics] pause notice", "[Analytics] resume notice"}));
    EXPECT_EQ(Dialogs(), before);
    EXPECT_EQ(test::DesktopRecorder::Get().backgroundRequests, 0);
}

TEST_F(GameContrlTest, AGameStartedFromTheListReturnsToTheListAndACustomOneToTheMenu) {
    struct Case {
        bool builtIn;
        const char* returnsTo;
    };
    // Each case gets its own scene, loop and controller, so the dialogs of the first cannot affect
    // the second.
    for (const Case c : {Case{true, "UILevel"}, Case{false, "UIMenu"}}) {
        SCOPED_TRACE(c.returnsTo);
        eng::Scene fresh;
        eng::HeadlessLoop run(fresh);
        GameContrl& game = GameScene::Build(fresh);
        run.RunFrames(2);
        // As on the way there: the menu (and the list) closed before the game starts.
        game.uiMenu->Close(false, false, nullptr);
        auto level = std::make_shared<DataLevel>(4, 3, Define::LevelGrade::easy);
        if (c.builtIn)
            game.StartGame(level);
        else
            game.StartFightGame(level);
        EXPECT_EQ(game.GetPresentLevel(), level);
        // The cast gives both arms of the conditional a common type, since uiLevel and uiMenu
        // point to different classes.
        EXPECT_EQ(game.uiGame->LastDialog(),
                  c.builtIn ? static_cast<UIDialog*>(game.uiLevel) : game.uiMenu);
        // Half a second of virtual time lets the opening finish before the close, and the same
        // again lets the previous dialog come back.
        run.RunFor(0.5);
        game.uiGame->OnClose();
        run.RunFor(0.5);
        EXPECT_EQ(SceneReport::ActiveDialogs(fresh), Strings{c.returnsTo});
    }
}

TEST_F(GameContrlTest, NextGameAfterTheLastLevelIsTheFirst) {
    BuildAndStart();
    const auto& levels = DataLevels::Instance()->GetLevelList();
    // Starting at the end of the list makes the next step wrap round to levels.front().
    ctrl->StartGame(levels.back());
    // Starting the last level logs lines too. They are cleared so that the first line left comes
    // from StartNextGame.
    eng::log::ClearCapture();
    ctrl->StartNextGame();
    // The controller's line comes first; the game screen's own lines for the new level follow.
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().front(), "StartNextGame presentLevel.ID = 12");
    EXPECT_EQ(ctrl->GetPresentLevel(), levels.front());
}

TEST_F(GameContrlTest, NextGameAfterAnIdAtTheTopOfItsRangeIsTheFirst) {
    BuildAndStart();
    // One more than 2147483647 does not fit a signed 32-bit integer, and such an overflow is
    // undefined in C++. The answer asked for is the same as after the last level.
    ctrl->StartGame(std::make_shared<DataLevel>(std::numeric_limits<std::int32_t>::max(), 3, 3,
                                                Define::LevelGrade::easy, Define::GameMode::PtoAI));
    ctrl->StartNextGame();
    EXPECT_EQ(ctrl->GetPresentLevel(), DataLevels::Instance()->GetLevelList().front());
}

TEST_F(GameContrlTest, ResultAndRatingOpenOverTheGameWithoutPreviousDialog) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartFightGame(std::make_shared<DataLevel>(3, 3, Define::LevelGrade::easy));
    Settle();
    ctrl->ShowTipRate();
    Settle();
    // The order counts: the game screen stays active and the rating comes after it.
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipRate"}));
    // With no previous dialog recorded, the rating has none to bring back when it closes.
    EXPECT_EQ(ctrl->uiTipRate->LastDialog(), nullptr);
}

TEST_F(GameContrlTest, SoundSwitchesTurnThePlayersOnAndOff) {
    BuildAndStart();
    // The two players get opposite values in each pass, so a switch that reached the wrong one
    // would fail. The third pass turns music off again after it was on.
    for (bool on : {false, true, false}) {
        ctrl->SetGameMusic(on);
        ctrl->SetGameSound(!on);
        EXPECT_EQ(ctrl->mAudioMusic->Enabled(), on);
        EXPECT_EQ(ctrl->mAudioSound->Enabled(), !on);
    }
}

TEST_F(ControllerAlone, AControllerWithoutScreensOrPlayersIsSafeOnEveryRoute) {
    // The component is added on its own, with no screen or player assigned, so each call below has
    // to cope with their absence.
    auto& bare = scene.CreateNode("GameContrl").AddComponent<GameContrl>();
    EXPECT_EQ(bare.GetPresentLevel(), nullptr);
    Frames(2);
    auto level = std::make_shared<DataLevel>(5, 4, Define::LevelGrade::hard);
    bare.StartFightGame(level);
    // The level is remembered even though there is no game screen to show it.
    EXPECT_EQ(bare.GetPresentLevel(), level);
    bare.StartGame(level);
    bare.TryAgain();
    bare.ShowTipRate();
    bare.SetGameMusic(false);
    bare.SetGameSound(false);
    scene.SetPaused(true);
    scene.SetPaused(false);
    Frames(2);
    // None of the routes in between, a retry, the rating, the sound switches or a pause, may
    // change or drop the level.
    EXPECT_EQ(bare.GetPresentLevel(), level);
}

}  // namespace
