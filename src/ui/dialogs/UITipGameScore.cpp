#include "ui/dialogs/UITipGameScore.h"

#include <memory>
#include <string>

#include "app/GameContrl.h"
#include "data/DataSetting.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/widgets/Visuals.h"
#include "platform/AdSdk.h"
#include "rules/DataLevel.h"
#include "rules/players/DataGameResult.h"
#include "ui/dialogs/RateController.h"
#include "ui/dialogs/UIMenu.h"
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
    if (level && level->GameMode() == Define::GameMode::PtoAI)
        ShowOnePlayerOutcome(gameResult);
    else if (level)
        ShowTwoPlayerOutcome(gameResult);
    if (uiScore) uiScore->text = gameResult.ScoreText();
    const std::int32_t wins = level ? level->WinTimes : 0;
    if (uiTotalWins) uiTotalWins->text = std::to_string(wins) + " Wins";
    // A custom game (id 0) has no next level; a built-in one once its wins have unlocked it.
    const bool nextOpen = level && level->ID != 0 && level->WinTimes >= level->unlockWinTimes;
    SetShown(uiNextBtn, nextOpen);
    SetShown(uiWinBtn, !nextOpen);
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
