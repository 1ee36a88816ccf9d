#pragma once
// The result dialog over the game screen: the outcome, the running score, the level's wins and
// the ways on (Next, TryAgain, BackToMenu). The controller fills it with SetGameResult and then
// shows it; a one-player win also offers the rating prompt when it is due.
#include "core/UIDialog.h"

namespace eng {
class Node;
class Text;
}  // namespace eng
class DataGameResult;

class UITipGameScore : public UIDialog {
  public:
    eng::Node* uiOnePlayer = nullptr;
    eng::Node* uiTwoPlayer = nullptr;
    eng::Node* uiOnePlayerWin = nullptr;
    eng::Node* uiOnePlayerLose = nullptr;
    eng::Node* uiOnePlayerDraw = nullptr;
    eng::Node* uiTowPlayerWinO = nullptr;
    eng::Node* uiTwoPlayerWinX = nullptr;
    eng::Node* uiTwoPlayerDraw = nullptr;
    eng::Text* uiScore = nullptr;
    eng::Text* uiTotalWins = nullptr;
    eng::Node* uiWinBtn = nullptr;
    eng::Node* uiNextBtn = nullptr;
    eng::Node* uiOnPlayerTotalWin = nullptr;

    // Sets every view for the round's result and the present level, before the dialog is shown.
    void SetGameResult(DataGameResult& gameResult);
    // Closes, and moves the game screen on to the catalogue's next level at once.
    void StartNextGame();
    // Closes, and replays the present level on the game screen at once.
    void TryAgain();
    // Closes; after the closing animation closes the game screen and shows the menu.
    void BackToMenu();

  private:
    void HideEveryOutcome();
    void SetOutcomeSounds(bool on);
    void ShowOnePlayerOutcome(const DataGameResult& gameResult);
    void ShowTwoPlayerOutcome(const DataGameResult& gameResult);
};
