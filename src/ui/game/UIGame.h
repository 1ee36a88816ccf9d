#pragma once
// The game screen: the board of cells, the turn indicator, the score, the goal icons and the
// line area, with Options and Back. When its opening has finished it builds the board and the
// two players and starts a round; from then on its frame tick drives the round: it waits for the
// click of the person to move, or lets the computer decide at once and play half a second
// later, hands every move to the board model, and when the round is over records the result,
// draws the winning line and, half a second later, opens the result dialog. Rounds follow one
// another (TryAgain, StartNextGame) until the screen closes.
//
// Beside its own parts the screen carries views that tell the player more (the status line and
// the sides' names, the marks on the cells, the practice helpers, the computer's view). They
// are components of their own on the screen's node: each reads the round through a RoundView
// and is told of its moments as a RoundObserver, so the screen itself is the round's state
// machine and nothing else.
#include <memory>
#include <string>
#include <vector>

#include "core/UIDialog.h"
#include "engine/Geometry.h"
#include "engine/Routine.h"
#include "rules/Define.h"

namespace eng {
class Control;
class GridLayout;
class Node;
class Text;
class TweenPlayer;
}  // namespace eng
class DataGameResult;
class DataLevel;
class DataPlayer;
class RoundObserver;
class RoundView;
class UICell;

class UIGame : public UIDialog {
  public:
    // The round's state; values appear by name in debug lines and in automation.
    enum class State { ide, start, playerO_turn, playerX_turn, playerX_AI_turn, end, game_result };
    static const char* StateName(State state);

    // Delay between the computer's decision and its move, and between the end of a round and
    // the result dialog.
    static constexpr float kDelay = 0.5f;

    UIGame();
    ~UIGame() override;

    eng::Node* mCanvas = nullptr;
    eng::Node* mCellsList = nullptr;
    eng::GridLayout* mGrid = nullptr;
    eng::TweenPlayer* mCurrentTip = nullptr;
    eng::Text* mScoreTxt = nullptr;
    eng::Node* uiGoal3 = nullptr;
    eng::Node* uiGoal4 = nullptr;
    eng::Node* uiGoal5 = nullptr;
    eng::Node* mLineArea = nullptr;

    // The centre of cell `index` on a board of `rowNum` cells a side, each `cellSide` large, in
    // coordinates from the board's top-left corner, y upward.
    static eng::Vec2 CellPosition(int index, int rowNum, float cellSide);

    State GetState() const { return state; }
    // The cell views in index order.
    const std::vector<UICell*>& Cells() const { return mListCells; }
    // The views of the drawn winning line: the bar, then the markers on its first and last cell.
    const std::vector<eng::Node*>& Line() const { return mLine; }
    // The tally since the screen was last opened or moved to another level; null before that.
    const DataGameResult* GameResult() const { return gameResult.get(); }
    const DataPlayer* PlayerO() const { return playerO.get(); }
    const DataPlayer* PlayerX() const { return playerX.get(); }

    // Replays the present level: clears the board and the line, keeps the cells, players and
    // score, and starts a round.
    void TryAgain();
    // Rebuilds the board and players for the (new) present level, starts the score at 0 : 0
    // and starts a round.
    void StartNextGame();
    // Shows the options over the screen, which stays open (and keeps playing) beneath them.
    void Options();
    // The board's middle cell, where keyboard play starts; null before the board is built.
    eng::Control* FirstFocusOfBoard();

    // The round as the views beside the screen may read it.
    RoundView Round() const;
    // Tells `observer` of the round's moments from now on, until it is removed.
    void AddObserver(RoundObserver* observer);
    void RemoveObserver(RoundObserver* observer);
    // Takes back the last `moves` moves of a round under way (a practice game's undo): the
    // board, the players, the cells, the computer's analysis and the turn return to what they
    // were before them. False, changing nothing, when the board has fewer moves.
    bool TakeBack(int moves);

  protected:
    // Sets up the board, players and tally for the present level and starts the first round.
    void OnShow() override;
    // Closes as every dialog does, then removes the board's views and drops the round: a
    // delayed change still pending cannot act on the next opening.
    void DoClose() override;
    // Score, back key (only with a previous dialog), then one step of the state machine; the
    // observers are told before and after the step.
    void OnTick() override;
    // While the state machine has a step to take: the computer to think or play, a round to
    // end, the result to show, or the turn indicator to send to the side to move.
    bool NeedsTick() const override;
    // The middle cell of the board: where keyboard play starts.
    eng::Control* FirstFocus() override;

  private:
    friend class RoundView;

    // Not the dialog base's Init: runs only when a board for a new level is needed.
    void InitGame();
    void CreatePlayers();
    void StartGame();
    void CreateCells();
    void SetGoalIcon(int goal);
    void GameEnd();

    void OnCellClick(UICell& cell);
    void OnPlayerPlaying(DataPlayer& player, int cell);
    void OnAIPlaying(DataPlayer& ai);
    void OnRoundFinish();
    void ChangeState(State s, float delay);
    eng::Routine DelayChangeState(State s, float delay);
    void PrintDebugScore();

    void ShowScore();
    void ShowTurn(bool forward);
    void RemoveLine();
    void DestroyCells();
    void DropPendingChange();
    void DrawWinningLine(std::vector<int> winList, const DataLevel& level);
    template <class Hook>
    void Tell(Hook hook);

    std::vector<UICell*> mListCells;
    std::vector<eng::Node*> mLine;
    std::unique_ptr<DataPlayer> playerO;
    std::unique_ptr<DataPlayer> playerX;
    State state = State::ide;
    std::shared_ptr<DataGameResult> gameResult;
    eng::RoutineId pendingChange_;
    // What the views beside the screen read of the round: the side whose move it waits for
    // (also through the computer's pause), the side that opened it, and whether a round of this
    // screen is under way or just over.
    Define::Pieces toMove_ = Define::Pieces::empty;
    Define::Pieces opener_ = Define::Pieces::empty;
    bool roundShown_ = false;
    std::vector<RoundObserver*> observers_;
};
