#pragma once
// The game screen: the board of cells, the turn indicator, the score, the goal icons and the
// line area, with Options and Back. The round's state machine comes with the game screen's own
// work; for now the screen opens over its previous dialog, leads to the options, and closes on
// the back key only when it has a previous dialog to return to.
#include <string>
#include <vector>

#include "core/UIDialog.h"

namespace eng {
class GridLayout;
class Node;
class Text;
class TweenPlayer;
}  // namespace eng

class UIGame : public UIDialog {
  public:
    // The round's state; values appear by name in debug lines and in automation.
    enum class State { ide, start, playerO_turn, playerX_turn, playerX_AI_turn, end, game_result };
    static const char* StateName(State state);

    eng::Node* mCanvas = nullptr;
    eng::Node* mCellsList = nullptr;
    eng::GridLayout* mGrid = nullptr;
    eng::TweenPlayer* mCurrentTip = nullptr;
    eng::Text* mScoreTxt = nullptr;
    eng::Node* uiGoal3 = nullptr;
    eng::Node* uiGoal4 = nullptr;
    eng::Node* uiGoal5 = nullptr;
    eng::Node* mLineArea = nullptr;

    State GetState() const { return state; }

    // Replays the present level.
    void TryAgain();
    // Rebuilds the board for the (new) present level and starts a round.
    void StartNextGame();
    // Shows the options over the screen, which stays open beneath them.
    void Options();

  protected:
    // Back key: closes with the previous dialog shown, only when there is one.
    void OnTick() override;

  private:
    State state = State::ide;
};
