// The result dialog: which outcome views, score and win count a round's result shows, when the
// next-level button is offered and what the way on says, silent outcomes with the sound off, the
// three ways on, and the card put aside to see the board.
#include <algorithm>
#include <memory>
#include <string>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "engine/AudioSource.h"
#include "engine/render/DrawList.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "rules/players/DataGameResult.h"
#include "support/DesktopRecorder.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UILevelBar.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/game/UIGame.h"

namespace {

using Strings = std::vector<std::string>;

// `level1` and `level12` are taken from the shared level list and carry a win count; the other two
// are built on the spot, so their rows have no stored wins to set.
enum class Game { level1, customOnePlayer, twoPlayers, level12 };

// Shared fixture. `Start` has to run before `Finish`, because it builds the scene and sets the
// present level from which the dialog tells a one-player round from a two-player one.
class ResultDialog : public GameSceneTest {
  protected:
    // Starts `game` on the game screen as the list or a setup dialog would.
    void Start(Game game, int winTimesBefore = 0) {
        BuildAndStart();
        // The menu is closed first so that the game screen is left as the open dialog; the tests
        // that compare `Dialogs()` with "UIGame" alone depend on it.
        ctrl->uiMenu->Close(false, false, nullptr);
        switch (game) {
            case Game::level1:
            case Game::level12: {
                auto level = DataLevels::Instance()->GetLevel(game == Game::level1 ? 1 : 12);
                // Written straight onto the shared level object before the round, so the win
                // tallied later comes on top: 2 here and a win by O gives "3 Wins". Setting it
                // opens no level by itself; a case that needs level 2 open beforehand unlocks it
                // separately.
                level->WinTimes = winTimesBefore;
                ctrl->StartGame(level);
                break;
            }
            case Game::customOnePlayer:
                // A level built with a grade is a one-player game against that grade;
                // `winTimesBefore` is ignored for it.
                ctrl->StartFightGame(std::make_shared<DataLevel>(5, 4, Define::LevelGrade::medium));
                break;
            case Game::twoPlayers:
                // Without a grade the same constructor gives a two-player game.
                ctrl->StartFightGame(std::make_shared<DataLevel>(3, 3));
                break;
        }
        Settle();
    }
    // Tallies a round won by `side` on top of an earlier score, then shows the result dialog.
    void Finish(Define::Pieces side, int oWinsBefore = 0, int xWinsBefore = 0) {
        // The earlier counts must be in place before `SetGameResult`, which adds the round to
        // them: 1 and 1 with O winning become "2 : 1", while a draw (`Pieces::empty`) adds nothing
        // and 3 and 4 stay "3 : 4".
        result.playerOWins = oWinsBefore;
        result.playerXWins = xWinsBefore;
        result.SetGameResult(side);
        ctrl->ShowGameResult(result);
        Settle();
    }
    // Usable only after `Start`, since it goes through `ctrl`.
    UITipGameScore& Dialog() { return *ctrl->uiTipGameScore; }
    // The names of the outcome views, the win count holder and the two next-level views shown.
    Strings Shown() {
        // Names are collected in the fixed order of the list below, and the cases compare whole
        // vectors, so an expected list must keep that order. The names are those of the nodes, not
        // of the fields: `uiWinBtn` appears as "NextLocked" and `uiOnPlayerTotalWin` as
        // "TotalWin". `ActiveSelf` reads the node's own flag, so a view can be listed here and
        // still not be drawn.
        UITipGameScore& d = Dialog();
        Strings shown;
        for (eng::Node* node : {d.uiOnePlayer, d.uiTwoPlayer, d.uiOnePlayerWin, d.uiOnePlayerLose,
                                d.uiOnePlayerDraw, d.uiTowPlayerWinO, d.uiTwoPlayerWinX,
                                d.uiTwoPlayerDraw, d.uiOnPlayerTotalWin, d.uiNextBtn, d.uiWinBtn})
            if (node->ActiveSelf()) shown.push_back(node->Name());
        return shown;
    }
    // Matches a whole log line, so "presentLevel id = 1" is not satisfied by a line ending in 12.
    bool Logged(const std::string& text) {
        for (const auto& line : Lines())
            if (line == text) return true;
        return false;
    }
    // For lines whose ending varies: `rfind` with position 0 can match at the start of the line
    // only, which makes it a prefix test.
    bool LoggedStarting(const std::string& text) {
        for (const auto& line : Lines())
            if (line.rfind(text, 0) == 0) return true;
        return false;
    }

    // Kept across several `Finish` calls in one test, but both counts are overwritten each time,
    // so a second round starts from the given counts and not from the first round's score.
    DataGameResult result;
};

// One row per round: the state before it, the side that wins it, and what the dialog must then
// show.
struct OutcomeCase {
    const char* name;
    Game game;
    int winTimesBefore;
    Define::Pieces side;
    // Scores before this round; the win of the round itself must not be included.
    int oBefore, xBefore;
    // In the order `Shown` collects them, not in the order they appear on the card.
    Strings shown;
    const char* score;
    // Compared even where the "TotalWin" view is hidden, which is why two-player rows expect "0
    // Wins".
    const char* totalWins;
    bool rateAsked;  // whether the rating policy is consulted
};

// GoogleTest makes a new fixture object for each row, so `result` and the scene are not carried
// from one row to the next.
class ResultOutcome : public ResultDialog, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ResultOutcome, ShowsTheOutcomeTheScoreTheWinsAndTheNextLevelWhenOpen) {
    const OutcomeCase& c = GetParam();
    Start(c.game, c.winTimesBefore);
    Finish(c.side, c.oBefore, c.xBefore);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Dialog().uiScore->text, c.score);
    EXPECT_EQ(Dialog().uiTotalWins->text, c.totalWins);
    EXPECT_TRUE(Logged(std::string("gameResult.winSide = ") + Name(c.side)));
    // The policy leaves a log line whenever it is consulted, so the presence of that line shows
    // whether it was asked, whatever it answered.
    EXPECT_EQ(LoggedStarting("RateController IsShowRate"), c.rateAsked);
    // When the policy is consulted it may or may not open the prompt, so the prompt's state is
    // pinned down only for rounds that must not ask.
    if (!c.rateAsked) {
        EXPECT_FALSE(ctrl->uiTipRate->GetNode().ActiveSelf());
    }
    EXPECT_TRUE(Dialog().GetNode().ActiveSelf());
}

// The next level opens at three wins: 0 + 1 leaves "NextLocked", 2 + 1 shows "Next", and a loss
// after three wins still shows it because the count stays at 3. A custom win raises the score from
// 4 to 5 but not the win count, so it stays locked.
INSTANTIATE_TEST_SUITE_P(
    Rounds, ResultOutcome,
    ::testing::Values(OutcomeCase{"Level1FirstWin",
                                  Game::level1,
                                  0,
                                  Define::Pieces::O,
                                  0,
                                  0,
                                  {"OnePlayer", "OnePlayerWin", "TotalWin", "NextLocked"},
                                  "1 : 0",
                                  "1 Wins",
                                  true},
                      OutcomeCase{"Level1ThirdWinOpensNext",
                                  Game::level1,
                                  2,
                                  Define::Pieces::O,
                                  1,
                                  1,
                                  {"OnePlayer", "OnePlayerWin", "TotalWin", "Next"},
                                  "2 : 1",
                                  "3 Wins",
                                  true},
                      OutcomeCase{"Level1LossAfterThreeWins",
                                  Game::level1,
                                  3,
                                  Define::Pieces::X,
                                  0,
                                  0,
                                  {"OnePlayer", "OnePlayerLose", "TotalWin", "Next"},
                                  "0 : 1",
                                  "3 Wins",
                                  false},
                      OutcomeCase{"Level1Loss",
                                  Game::level1,
                                  0,
                                  Define::Pieces::X,
                                  2,
                                  0,
                                  {"OnePlayer", "OnePlayerLose", "TotalWin", "NextLocked"},
                                  "2 : 1",
                                  "0 Wins",
                                  false},
                      OutcomeCase{"Level1Draw",
                                  Game::level1,
                                  1,
                                  Define::Pieces::empty,
                                  0,
                                  0,
                                  {"OnePlayer", "OnePlayerDraw", "TotalWin", "NextLocked"},
                                  "0 : 0",
                                  "1 Wins",
                                  false},
                      OutcomeCase{"CustomWinNeverOffersNext",
                                  Game::customOnePlayer,
                                  0,
                                  Define::Pieces::O,
                                  4,
                                  0,
                                  {"OnePlayer", "OnePlayerWin", "TotalWin", "NextLocked"},
                                  "5 : 0",
                                  "0 Wins",
                                  true},
                      OutcomeCase{"TwoPlayersXWins",
                                  Game::twoPlayers,
                                  0,
                                  Define::Pieces::X,
                                  1,
                                  1,
                                  {"TwoPlayer", "TwoPlayerWinX", "NextLocked"},
                                  "1 : 2",
                                  "0 Wins",
                                  false},
                      OutcomeCase{"TwoPlayersOWins",
                                  Game::twoPlayers,
                                  0,
                                  Define::Pieces::O,
                                  0,
                                  0,
                                  {"TwoPlayer", "TwoPlayerWinO", "NextLocked"},
                                  "1 : 0",
                                  "0 Wins",
                                  false},
                      OutcomeCase{"TwoPlayersDraw",
                                  Game::twoPlayers,
                                  0,
                                  Define::Pieces::empty,
                                  3,
                                  4,
                                  {"TwoPlayer", "TwoPlayerDraw", "NextLocked"},
                                  "3 : 4",
                                  "0 Wins",
                                  false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// The same dialog object shows both rounds. The first win brings the count to 3; after the loss
// the winning view must be gone, while "Next" stays because the count is still 3.
TEST_F(ResultDialog, EveryResultSetsEveryViewAfresh) {
    Start(Game::level1, 2);
    Finish(Define::Pieces::O);
    Dialog().Close(false, false, nullptr);
    // The win may have brought up the rating prompt over the card, so it is put away before the
    // second round.
    ctrl->uiTipRate->Close(false, false, nullptr);
    Finish(Define::Pieces::X, 0, 0);
    EXPECT_EQ(Shown(), (Strings{"OnePlayer", "OnePlayerLose", "TotalWin", "Next"}));
}

struct SoundCase {
    const char* name;
    bool soundOn;
    Game game;
    Define::Pieces side;
    // The clip expected exactly once with the sound on and not at all with it off.
    const char* clip;
};

class ResultSound : public ResultDialog, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ResultSound, OutcomeSoundsFollowTheSoundSetting) {
    const SoundCase& c = GetParam();
    Start(c.game);
    // Changed after the game has started and before the result is shown, so the dialog has to
    // follow the setting as it stands when the result comes.
    DataSetting::Instance()->SetGameSound(c.soundOn);
    // Drops what was played while the game was opening, so that the count below covers the result
    // alone.
    test::ClearRecorded();
    Finish(c.side);
    UITipGameScore& d = Dialog();
    // All four sources are checked, including those of outcomes not shown in this round, because
    // the setting must reach each of them.
    for (eng::Node* node :
         {d.uiOnePlayerWin, d.uiOnePlayerLose, d.uiTowPlayerWinO, d.uiTwoPlayerWinX})
        EXPECT_EQ(node->GetComponent<eng::AudioSource>()->Enabled(), c.soundOn) << node->Name();
    const auto& played = test::RecordedPlays();
    // An exact count rather than mere presence, so a clip started twice for one result fails too.
    EXPECT_EQ(std::count(played.begin(), played.end(), c.clip), c.soundOn ? 1 : 0);
}

// A two-player win plays the winning clip even when X wins, whereas X winning against a single
// player is a loss.
INSTANTIATE_TEST_SUITE_P(
    Switch, ResultSound,
    ::testing::Values(
        SoundCase{"LossOn", true, Game::level1, Define::Pieces::X, "sounds/lose.wav"},
        SoundCase{"LossOff", false, Game::level1, Define::Pieces::X, "sounds/lose.wav"},
        SoundCase{"TwoPlayerWinOn", true, Game::twoPlayers, Define::Pieces::X, "sounds/win.wav"},
        SoundCase{"TwoPlayerWinOff", false, Game::twoPlayers, Define::Pieces::X, "sounds/win.wav"}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

TEST_F(ResultDialog, BackToMenuClosesTheResultThenTheGameScreenAndOpensTheMenuAlone) {
    Start(Game::twoPlayers);
    Finish(Define::Pieces::O);
    Click("UITipGameScore/BackToMenu");
    // The game screen waits for the result dialog's closing animation.
    EXPECT_TRUE(ctrl->uiGame->GetNode().ActiveSelf());
    // Checked before `Settle`: the menu must not appear until the closing is over.
    EXPECT_FALSE(ctrl->uiMenu->GetNode().ActiveSelf());
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    // With no previous dialog the menu has nothing to return to, neither the result nor the
    // finished game.
    EXPECT_EQ(ctrl->uiMenu->LastDialog(), nullptr);
}

TEST_F(ResultDialog, TryAgainClosesTheResultAndKeepsTheLevelOnTheGameScreen) {
    Start(Game::level1);
    // Held from before the round so that the comparison at the end is with the same level object,
    // not just an equal one.
    const auto level = ctrl->GetPresentLevel();
    Finish(Define::Pieces::X);
    Click("UITipGameScore/TryAgain");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
    EXPECT_EQ(ctrl->GetPresentLevel(), level);
}

TEST_F(ResultDialog, NextMovesTheGameScreenToTheFollowingLevel) {
    Start(Game::level1, 2);
    Finish(Define::Pieces::O);
    // The third win may bring up the rating prompt, which would lie over the button clicked next.
    ctrl->uiTipRate->Close(false, false, nullptr);
    Click("UITipGameScore/Next");
    // The line names the level being left; by the time the click returns, the present level is
    // already 2. These checks stand before `Settle` because the move does not wait for the closing
    // animation.
    EXPECT_TRUE(Logged("presentLevel id = 1"));
    EXPECT_EQ(ctrl->GetPresentLevel(), DataLevels::Instance()->GetLevel(2));
    EXPECT_FALSE(DataLevels::Instance()->GetLevel(2)->Lock);
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
}

// The replay button: "Play again" after a win, "Try again" after a loss or a draw, the same
// button (and action) either way.
struct ReplayCase {
    const char* name;
    Game game;
    Define::Pieces side;
    const char* caption;
};

class ResultReplay : public ResultDialog, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ResultReplay, SaysPlayAgainAfterAWinAndTryAgainOtherwise) {
    const ReplayCase& c = GetParam();
    Start(c.game);
    Finish(c.side);
    EXPECT_EQ(Dialog().uiTryAgainCaption->text, c.caption);
    // Compares addresses: the caption must be the label inside the TryAgain node itself, so a
    // second button with other words would not pass.
    EXPECT_EQ(&Dialog().uiTryAgainCaption->GetNode(),
              At("UITipGameScore/TryAgain").FindChild("Label"));
}

// Two-player rounds count as won whichever side wins, so X gives "Play again" there and "Try
// again" in level 1.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultReplay,
    ::testing::Values(
        ReplayCase{"Won", Game::level1, Define::Pieces::O, "Play again"},
        ReplayCase{"Lost", Game::level1, Define::Pieces::X, "Try again"},
        ReplayCase{"Drawn", Game::customOnePlayer, Define::Pieces::empty, "Try again"},
        ReplayCase{"TwoPlayersWon", Game::twoPlayers, Define::Pieces::X, "Play again"},
        ReplayCase{"TwoPlayersDrawn", Game::twoPlayers, Define::Pieces::empty, "Try again"}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

// The card says which level a win opened, on that win alone; the level list marks that level's
// bar "New" the next time it is shown, and only then.
struct OpenedCase {
    const char* name;
    Game game;
    int winTimesBefore;
    Define::Pieces side;
    // True when level 2 must be unlocked by hand before the round, as a win count set directly
    // does not unlock it.
    bool level2OpenBefore;
    const char* notice;  // null: none shown
};

class ResultOpened : public ResultDialog, public ::testing::WithParamInterface<OpenedCase> {};

TEST_P(ResultOpened, TheWinThatOpensALevelSaysSoAndTheListMarksItOnce) {
    const OpenedCase& c = GetParam();
    Start(c.game, c.winTimesBefore);
    if (c.level2OpenBefore) DataLevels::Instance()->SetLevelLock(2, false);
    Finish(c.side);
    eng::Text* notice = Dialog().uiOpenedNotice;
    ASSERT_NE(notice, nullptr);
    // The notice node is switched off rather than left with empty text, so its flag is checked
    // first and its words only when one is due.
    EXPECT_EQ(notice->GetNode().ActiveSelf(), c.notice != nullptr);
    if (c.notice) {
        EXPECT_EQ(notice->text, c.notice);
    }
    // Collects the bars marked as new, written as "Level 2" so that they can be compared with the
    // start of the notice. A bar may have no mark node, hence the null test.
    const auto marked = [this] {
        Strings out;
        for (const UILevelBar* bar : ctrl->uiLevel->mLevelBars)
            if (bar->uiNewMark && bar->uiNewMark->ActiveSelf())
                out.push_back("Level " + std::to_string(bar->mLevelId));
        return out;
    };
    ctrl->uiLevel->Show(false, nullptr, nullptr);
    Settle();
    // The first seven characters of "Level 2 is open" are "Level 2", the form `marked` produces.
    // This cut suits one-digit levels only.
    EXPECT_EQ(marked(), c.notice ? Strings{std::string(c.notice).substr(0, 7)} : Strings{});
    // Closing and showing the list again proves that the first showing used the mark up.
    ctrl->uiLevel->Close(false, false, nullptr);
    ctrl->uiLevel->Show(false, nullptr, nullptr);
    Settle();
    EXPECT_TRUE(marked().empty()) << "marked on one showing only";
}

// Only the win that brings the count from 2 to 3 gives a notice. A fourth win finds level 2 open
// already, and level 12 leads on to level 1, which is open from the start, so neither opens
// anything.
INSTANTIATE_TEST_SUITE_P(
    Wins, ResultOpened,
    ::testing::Values(
        OpenedCase{"ThirdWinOpensLevel2", Game::level1, 2, Define::Pieces::O, false,
                   "Level 2 is open"},
        OpenedCase{"FirstWin", Game::level1, 0, Define::Pieces::O, false, nullptr},
        OpenedCase{"FourthWinNextAlreadyOpen", Game::level1, 3, Define::Pieces::O, true, nullptr},
        OpenedCase{"LossAfterTwoWins", Game::level1, 2, Define::Pieces::X, false, nullptr},
        OpenedCase{"LastLevelLeadsToTheOpenFirst", Game::level12, 2, Define::Pieces::O, false,
                   nullptr},
        OpenedCase{"CustomGame", Game::customOnePlayer, 0, Define::Pieces::O, false, nullptr}),
    [](const ::testing::TestParamInfo<OpenedCase>& info) { return std::string(info.param.name); });

// A two-player card leaves out the rows it has nothing for (wins, next level), so no empty band
// lies between its score and its ways on; a one-player card keeps them.
TEST_F(ResultDialog, ATwoPlayerCardHasNoEmptyBand) {
    // Distance from the bottom edge of the score to the top edge of the replay button. With the
    // score at y 100 and the button at y 40 and 50 high, it is 100 - (40 + 50) = 10; a negative
    // value would mean they overlap.
    const auto gap = [this] {
        const eng::Rect score = At("UITipGameScore/Score").WorldRect();
        const eng::Rect again = At("UITipGameScore/TryAgain").WorldRect();
        return score.y - (again.y + again.h);  // y grows upward
    };
    Start(Game::twoPlayers);
    Finish(Define::Pieces::empty);
    // The rectangles are read straight afterwards, so the layout must first take account of the
    // rows left out.
    scene.UpdateLayout();
    EXPECT_LT(gap(), 20.0f);
    EXPECT_GT(gap(), 0.0f);
}

struct NextWayCase {
    const char* name;
    Game game;
    int winTimesBefore;
    Define::Pieces side;
    bool nextShown;
    const char* words;  // the hint in the button's place, or the button's caption
};

class ResultNextWay : public ResultDialog, public ::testing::WithParamInterface<NextWayCase> {};

TEST_P(ResultNextWay, SaysHowManyWinsOpenTheNextLevelOrWhereTheButtonLeads) {
    const NextWayCase& c = GetParam();
    Start(c.game, c.winTimesBefore);
    Finish(c.side);
    UITipGameScore& d = Dialog();
    // Exactly one of the two views is active in each case, the button or what stands in its place.
    EXPECT_EQ(d.uiNextBtn->ActiveSelf(), c.nextShown);
    EXPECT_EQ(d.uiWinBtn->ActiveSelf(), !c.nextShown);
    EXPECT_EQ(c.nextShown ? d.uiNextCaption->text : d.uiNextHint->text, c.words);
    // Nothing of the kind is drawn in a game that has no next level.
    if (c.game == Game::customOnePlayer || c.game == Game::twoPlayers) {
        // In these games `uiWinBtn` still has its own flag set, so the flags cannot show that the
        // row is gone; the list of what is really drawn can. The drawn text is printed to identify
        // an offender.
        for (const auto& cmd : eng::render::DrawList::Build(scene))
            EXPECT_FALSE(cmd.node == &d.uiNextHint->GetNode() || cmd.node == d.uiNextBtn)
                << cmd.text;
    }
}

// The hint counts down from three wins including the round just played: 0 + 1 leaves "2 more
// wins", 1 + 1 leaves "1 more win opens" in the singular, and with no win at all the word "more"
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Levels, ResultNextWay,
    ::testing::Values(
        NextWayCase{"FirstWin", Game::level1, 0, Define::Pieces::O, false,
                    "2 more wins open the next level"},
        NextWayCase{"SecondWin", Game::level1, 1, Define::Pieces::O, false,
                    "1 more win opens the next level"},
        NextWayCase{"LossBeforeAnyWin", Game::level1, 0, Define::Pieces::X, false,
                    "3 wins open the next level"},
        NextWayCase{"ThirdWin", Game::level1, 2, Define::Pieces::O, true, "Next level"},
        NextWayCase{"LastLevelLeadsBackToTheFirst", Game::level12, 2, Define::Pieces::O, true,
                    "Back to level 1"},
        NextWayCase{"CustomGame", Game::customOnePlayer, 0, Define::Pieces::O, false, ""},
        NextWayCase{"TwoPlayers", Game::twoPlayers, 0, Define::Pieces::X, false, ""}),
    [](const ::testing::TestParamInfo<NextWayCase>& info) { return std::string(info.param.name); });

TEST_F(ResultDialog, SeeBoardPutsTheCardAsideAndKeepsTheGameScreenOutOfReach) {
    Start(Game::twoPlayers);
    Finish(Define::Pieces::X);
    UITipGameScore& d = Dialog();
    // Taken while the game screen is laid out beneath the card, to probe the same point once the
    // card is aside.
    const eng::Vec2 gameBack = At("UIGame/Back").WorldRect().Center();
    Click("UITipGameScore/SeeBoard");
    // No `Settle` between the click and these checks: the card is put aside at once, without an
    // animation to wait for.
    EXPECT_TRUE(d.ShowingBoard());
    EXPECT_FALSE(d.uiResultCard->ActiveSelf());
    EXPECT_EQ(d.uiBackdrop->alpha, 0.0f);
    EXPECT_TRUE(d.uiShowResultBtn->ActiveSelf());
    for (const auto& cmd : eng::render::DrawList::Build(scene))
        EXPECT_NE(cmd.node, d.uiBackdrop) << "the dim layer is not drawn";
    // The board is in view but the game screen's own controls still take no press.
    EXPECT_EQ(eng::EventSystem::Of(scene)->HitTest(gameBack), nullptr);
    Click("UITipGameScore/ShowResult");
    EXPECT_FALSE(d.ShowingBoard());
    EXPECT_TRUE(d.uiResultCard->ActiveSelf());
    EXPECT_EQ(d.uiBackdrop->alpha, 1.0f);
    EXPECT_FALSE(d.uiShowResultBtn->ActiveSelf());

    // With the board in view the back key still reaches both dialogs, and the next result
    // starts with the card shown.
    Click("UITipGameScore/SeeBoard");
    // One press has to close the result and the game screen together, leaving the menu alone.
    Key(eng::Key::back);
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    // A whole new round is started through the menu, on the same dialog object, so a board view
    // left over from the last result would show up here.
    Click("UIMenu/TowPlayers");
    Settle();
    Click("UITipTowPlayer/Play");
    Settle();
    Finish(Define::Pieces::O);
    EXPECT_FALSE(d.ShowingBoard());
    EXPECT_TRUE(d.uiResultCard->ActiveSelf());
}

TEST_F(ResultDialog, TheKeyboardFollowsTheCardAsideAndBack) {
    Start(Game::twoPlayers);
    Key(eng::Key::tab);  // the player is on the keyboard
    Finish(Define::Pieces::X);
    auto& events = *eng::EventSystem::Of(scene);
    EXPECT_EQ(events.Focused()->GetNode().Name(), "TryAgain") << "the first way on";
    EXPECT_TRUE(events.FocusVisible());
    // Focus must move at once to the one way back, since the button that held it is hidden with
    // the card.
    Dialog().SeeBoard();
    EXPECT_EQ(events.Focused()->GetNode().Name(), "ShowResult");
    // Enter acts on the focused control, so this also proves that ShowResult can be pressed from
    // the keyboard.
    Key(eng::Key::enter);
    EXPECT_FALSE(Dialog().ShowingBoard());
    EXPECT_EQ(events.Focused()->GetNode().Name(), "TryAgain");
}

}  // namespace
