#pragma once
// The result dialog over the game screen: the outcome, the running score, the level's wins and
// the ways on (Next, TryAgain, BackToMenu). Filling it from a round's result and the three ways
// on come with the result dialog's own work; the view references are bound already.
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

    // Takes the round's result before the dialog is shown.
    void SetGameResult(DataGameResult& result);
};
