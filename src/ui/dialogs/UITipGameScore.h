#pragma once
// The result dialog over the game screen: the outcome, the running score, the level's wins and
// the ways on (Next, TryAgain, BackToMenu). The controller fills it with SetGameResult and then
// shows it; a one-player win also offers the rating prompt when it is due.
//
// On a built-in level whose next level is still closed it says how many more wins open it; the
// next-level button of the last level says that it leads back to the first. "See board" puts
// the card aside so the final position can be studied, and a button brings it back.
#include "core/UIDialog.h"

namespace eng {
class Node;
class Text;
}  // namespace eng
class DataGameResult;
class DataLevel;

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
    // The next-level button's caption; the words shown in its place while the next level is
    // closed; the card with every view above; the dim layer behind it; and the button that
    // brings the card back while the board is studied. Each may be missing (as may the replay
    // button's caption below).
    eng::Text* uiNextCaption = nullptr;
    eng::Text* uiNextHint = nullptr;
    // The replay button's caption: "Play again" after a win, "Try again" after a loss or draw.
    eng::Text* uiTryAgainCaption = nullptr;
    // "Level 2 is open", shown with a short pop on the win that opened it; may be missing.
    eng::Text* uiOpenedNotice = nullptr;
    eng::Node* uiResultCard = nullptr;
    eng::Node* uiBackdrop = nullptr;
    eng::Node* uiShowResultBtn = nullptr;

    // Sets every view for the round's result and the present level, before the dialog is shown.
    void SetGameResult(DataGameResult& gameResult);
    // Closes, and moves the game screen on to the catalogue's next level at once.
    void StartNextGame();
    // Closes, and replays the present level on the game screen at once.
    void TryAgain();
    // Closes; after the closing animation closes the game screen and shows the menu.
    void BackToMenu();
    // Puts the card and the dim layer aside, leaving the board in full view.
    void SeeBoard();
    // Brings the card back over the board.
    void BackToResult();
    bool ShowingBoard() const { return showingBoard_; }
    // True while the card shows a two-player game's result: no wins to count, no next level.
    bool TwoPlayerCard() const { return twoPlayerCard_; }

  private:
    void HideEveryOutcome();
    void SetOutcomeSounds(bool on);
    void ShowOnePlayerOutcome(const DataGameResult& gameResult);
    void ShowTwoPlayerOutcome(const DataGameResult& gameResult);
    void ShowNextWay(const DataLevel* level);
    void ShowOpenedLevel(int id);
    void ShowCard(bool shown);

    bool showingBoard_ = false;
    bool twoPlayerCard_ = false;
};
