#include "ui/dialogs/UITipGameScore.h"

#include <memory>
#include <string>

#include "app/GameContrl.h"
#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "platform/AdSdk.h"
#include "rules/DataLevel.h"
#include "rules/players/DataGameResult.h"
#include "ui/dialogs/RateController.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UnlockHint.h"
#include "ui/game/UIGame.h"

namespace {
GameContrl* Ctrl() {
    return GameContrl::gGameCtrl;
}

void SetShown(eng::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void EnableSound(eng::Node* node, bool on) {
    if (!node) return;
    if (auto* source = node->GetComponent<eng::AudioSource>()) source->SetEnabled(on);
}
}  // namespace

void UITipGameScore::SetGameResult(DataGameResult& gameResult) {
    GameContrl* ctrl = Ctrl();
    const std::shared_ptr<DataLevel> level = ctrl ? ctrl->GetPresentLevel() : nullptr;
    HideEveryOutcome();
    const DataSetting* settings = DataSetting::Instance();
    SetOutcomeSounds(settings && settings->GetGameSound());
    twoPlayerCard_ = level && level->GameMode() != Define::GameMode::PtoAI;
    if (level && level->GameMode() == Define::GameMode::PtoAI)
        ShowOnePlayerOutcome(gameResult);
    else if (level)
        ShowTwoPlayerOutcome(gameResult);
    if (uiScore) uiScore->text = gameResult.ScoreText();
    // A win is played again; a loss or a draw is tried again (against the computer, only O's
    // win is the player's).
    const bool won = level && (level->GameMode() == Define::GameMode::PtoAI
                                   ? gameResult.winSide == Define::Pieces::O
                                   : gameResult.winSide != Define::Pieces::empty);
    if (uiTryAgainCaption) uiTryAgainCaption->text = won ? "Play again" : "Try again";
    const std::int32_t wins = level ? level->WinTimes : 0;
    if (uiTotalWins) uiTotalWins->text = std::to_string(wins) + " Wins";
    // A custom game (id 0) has no next level; a built-in one once its wins have unlocked it.
    const bool nextOpen = level && level->ID != 0 && level->WinTimes >= level->unlockWinTimes;
    SetShown(uiNextBtn, nextOpen);
    SetShown(uiWinBtn, !nextOpen);
    ShowNextWay(level.get());
    ShowOpenedLevel(gameResult.openedLevel);
    ShowCard(true);
}

// The win that opened a level says so, with a pop that draws the eye to it.
void UITipGameScore::ShowOpenedLevel(int id) {
    if (!uiOpenedNotice) return;
    eng::Node& notice = uiOpenedNotice->GetNode();
    notice.SetActive(id > 0);
    if (id <= 0) return;
    uiOpenedNotice->text = "Level " + std::to_string(id) + " is open";
    if (auto* pop = notice.GetComponent<eng::TweenPlayer>()) {
        pop->Sample(0.0f);
        pop->PlayForward();
    }
}

// The words of the next way on: how many wins open the next level while it is closed, where the
// button leads once it is open; nothing at all in a custom game, which has no next level.
void UITipGameScore::ShowNextWay(const DataLevel* level) {
    const bool builtIn = level && level->ID != 0;
    if (uiNextHint) uiNextHint->text = builtIn ? UnlockHint::ForNextLevel(*level) : "";
    if (!uiNextCaption || !builtIn) return;
    const DataLevels* levels = DataLevels::Instance();
    const std::shared_ptr<DataLevel> next = levels ? levels->GetLevel(level->ID + 1) : nullptr;
    uiNextCaption->text = next ? UnlockHint::NextButton(*level, *next) : "Next level";
}

void UITipGameScore::SeeBoard() {
    if (IsClosing()) return;
    ShowCard(false);
}

void UITipGameScore::BackToResult() {
    if (IsClosing()) return;
    ShowCard(true);
}

void UITipGameScore::ShowCard(bool shown) {
    showingBoard_ = !shown;
    SetShown(uiResultCard, shown);
    // The dim layer keeps taking the pointer while clear: the game screen beneath stays out of
    // reach, as with the card shown.
    if (uiBackdrop) uiBackdrop->alpha = shown ? 1.0f : 0.0f;
    SetShown(uiShowResultBtn, !shown);
    // The keyboard goes on where the player now looks.
    eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    if (!events || !events->KeyboardLastUsed() || !IsActiveAndEnabled()) return;
    eng::Control* first = shown             ? FirstFocus()
                          : uiShowResultBtn ? events->FirstCandidateIn(*uiShowResultBtn)
                                            : nullptr;
    if (first) events->SetFocus(first, true);
}

void UITipGameScore::HideEveryOutcome() {
    for (eng::Node* node :
         {uiOnePlayer, uiTwoPlayer, uiOnePlayerWin, uiOnePlayerLose, uiOnePlayerDraw,
          uiTowPlayerWinO, uiTwoPlayerWinX, uiTwoPlayerDraw, uiOnPlayerTotalWin})
        SetShown(node, false);
}

void UITipGameScore::SetOutcomeSounds(bool on) {
    for (eng::Node* node : {uiOnePlayerWin, uiOnePlayerLose, uiTowPlayerWinO, uiTwoPlayerWinX})
        EnableSound(node, on);
}

void UITipGameScore::ShowOnePlayerOutcome(const DataGameResult& gameResult) {
    SetShown(uiOnePlayer, true);
    SetShown(uiOnPlayerTotalWin, true);
    eng::log::Info("gameResult.winSide = ", Name(gameResult.winSide));
    if (gameResult.winSide == Define::Pieces::X) {
        SetShown(uiOnePlayerLose, true);
    } else if (gameResult.winSide == Define::Pieces::O) {
        SetShown(uiOnePlayerWin, true);
        RateController* rate = RateController::Instance();
        if (rate && rate->IsShowRate()) {
            if (GameContrl* ctrl = Ctrl()) ctrl->ShowTipRate();
        } else if (AdSdk* sdk = AdSdk::Instance()) {
            sdk->ShowInterstitial();
        }
    } else {
        SetShown(uiOnePlayerDraw, true);
    }
}

void UITipGameScore::ShowTwoPlayerOutcome(const DataGameResult& gameResult) {
    SetShown(uiTwoPlayer, true);
    eng::log::Info("gameResult.winSide = ", Name(gameResult.winSide));
    if (gameResult.winSide == Define::Pieces::X)
        SetShown(uiTwoPlayerWinX, true);
    else if (gameResult.winSide == Define::Pieces::O)
        SetShown(uiTowPlayerWinO, true);
    else
        SetShown(uiTwoPlayerDraw, true);
}

void UITipGameScore::StartNextGame() {
    Close(true, false, nullptr);
    GameContrl* ctrl = Ctrl();
    if (!ctrl) return;
    const std::shared_ptr<DataLevel> level = ctrl->GetPresentLevel();
    eng::log::Info("presentLevel id = ", level ? level->ID : 0);
    ctrl->StartNextGame();
}

void UITipGameScore::TryAgain() {
    Close(true, false, nullptr);
    if (GameContrl* ctrl = Ctrl()) ctrl->TryAgain();
}

void UITipGameScore::BackToMenu() {
    Close(true, false, [] {
        GameContrl* ctrl = Ctrl();
        if (!ctrl) return;
        if (ctrl->uiGame) ctrl->uiGame->Close(true, false, nullptr);
        if (ctrl->uiMenu) ctrl->uiMenu->Show(true, nullptr, nullptr);
    });
}
