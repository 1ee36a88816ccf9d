#pragma once
// The game screen: the board of cells, the turn indicator, the score, the goal icons and the
// line area, with Options and Back. When its opening has finished it builds the board and the
// two players and starts a round; from then on its frame tick drives the round: it waits for the
// click of the person to move, or lets the computer decide at once and play half a second
// later, hands every move to the board model, and when the round is over records the result,
// draws the winning line and, half a second later, opens the result dialog. Rounds follow one
// another (TryAgain, StartNextGame) until the screen closes.
//
// Around the round it tells the player what is happening: a status line (whose turn, the
// computer thinking, the outcome), the sides' names beside the score, a mark on the last move
// played, and a faint preview of the piece a press would place on the empty cell under the
// mouse (or with the keyboard focus) while a person is to move.
//
// Practice games (custom and two-player games, level ID 0) add three helpers: Undo (Ctrl+Z)
// takes back the person's last move, with the computer's answer to it; Hint (H) pulses the
// cell the advisor recommends for the side to move; and against the computer, the computer's
// view (V) draws its evaluation of each empty cell. On built-in levels they are not there.
#include <memory>
#include <string>
#include <vector>

#include "core/UIDialog.h"
#include "engine/Geometry.h"
#include "engine/Routine.h"
#include "rules/Define.h"

namespace eng {
class Button;
class Control;
class GridLayout;
class Node;
class Text;
class Toggle;
class TweenPlayer;
}  // namespace eng
class Advisor;
class DataGameResult;
class DataLevel;
class DataPlayer;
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
    // The status line under the turn indicator and the sides' names beside the score; may be
    // missing.
    eng::Text* mStatusTxt = nullptr;
    eng::Text* uiSideO = nullptr;
    eng::Text* uiSideX = nullptr;
    // The practice helpers and the hint's pulse over a cell; may be missing.
    eng::Button* uiUndo = nullptr;
    eng::Button* uiHint = nullptr;
    eng::Toggle* uiView = nullptr;
    eng::Node* uiHintMark = nullptr;
    eng::TweenPlayer* uiHintPulse = nullptr;

    // One swell (or fade) of the hint's pulse; three of each make the hint's 1.5 s.
    static constexpr float kHintPulseSeconds = 0.25f;
    static constexpr int kHintPulses = 3;

    // What the status line says now (empty while no round is set up).
    std::string StatusText() const;
    // The index of the cell marked as the last move, or -1.
    int LastMoveCell() const { return lastMoveCell_; }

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

    // True in a game whose helpers are offered: a custom or two-player game (level ID 0).
    bool IsPractice() const;
    // True when an undo would act: a practice game, a person to move in a round under way, and
    // a move of that person's to take back.
    bool CanUndo() const;
    // Takes back the person's last move (and the computer's answer to it), returning the board,
    // cells, the computer's analysis, the last-move mark and the turn to what they were before.
    // Refused (logged, nothing changes) when CanUndo is false.
    void Undo();
    // True when a hint can be given: a practice game with a person to move in a round under way.
    bool CanHint() const;
    // Pulses the advisor's cell for the side to move for about 1.5 s; plays nothing and leaves
    // the round and its random draws alone. Refused (logged) when CanHint is false.
    void Hint();
    // The cell the hint pulses now, or -1.
    int HintCell() const { return hintCell_; }
    // True when the computer's view can be shown: a practice game against the computer.
    bool OffersComputerView() const;
    // Shows or hides the computer's view; the choice holds for the rest of the run (it is not
    // one of the stored settings, so every run starts with the view off).
    void SetComputerView(bool shown);
    bool ComputerViewShown() const;
    // The tint of `score` on the computer's view whose empty cells score `low` to `high`.
    static float HeatOf(int score, int low, int high);

  protected:
    // Sets up the board, players and tally for the present level and starts the first round.
    void OnShow() override;
    // Closes as every dialog does, then removes the board's views and drops the round: a
    // delayed change still pending cannot act on the next opening.
    void DoClose() override;
    // Score, back key (only with a previous dialog), then one step of the state machine; then
    // the status line and the preview follow what the step left.
    void OnTick() override;
    // While the state machine has a step to take: the computer to think or play, a round to
    // end, the result to show, or the turn indicator to send to the side to move.
    bool NeedsTick() const override;
    // The middle cell of the board: where keyboard play starts.
    eng::Control* FirstFocus() override;

  private:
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
    void ShowSides();
    void ShowStatus();
    void MarkLastMove(int cell);
    void ShowPreview();
    void FocusBoard();
    bool PersonToMove() const;

    // The practice helpers (in UIGamePractice.cpp).
    void ShowHelpers();
    void UpdateHelpers();
    void ReadHelperKeys();
    bool IsTopDialog() const;
    void HideHint();
    eng::Routine PulseHint();
    void RefreshComputerView();

    std::vector<UICell*> mListCells;
    std::vector<eng::Node*> mLine;
    std::unique_ptr<DataPlayer> playerO;
    std::unique_ptr<DataPlayer> playerX;
    State state = State::ide;
    std::shared_ptr<DataGameResult> gameResult;
    eng::RoutineId pendingChange_;
    // The side whose move the round waits for, and whether a round of this screen is under way
    // or just over (what the status line tells).
    Define::Pieces toMove_ = Define::Pieces::empty;
    bool roundShown_ = false;
    int lastMoveCell_ = -1;
    int previewCell_ = -1;
    // The side that opened the round (where a game taken back to its start resumes), the hinted
    // cell and its pulse, and the advisor behind hints.
    Define::Pieces opener_ = Define::Pieces::empty;
    int hintCell_ = -1;
    eng::RoutineId hintRoutine_;
    bool computerViewWanted_ = false;
    std::unique_ptr<Advisor> advisor;
};
