#pragma once
// The one way the views beside the game screen read its round: whose turn it is, the cells,
// the players, the level, and the board model once a round is shown. Read only; nothing here
// brings a service into being before the round itself has asked for it.
#include <memory>
#include <vector>

#include "rules/Define.h"
#include "ui/game/UIGame.h"

class DataAI;
class DataBoard;
class DataLevel;
class DataPlayer;
class UICell;

class RoundView {
  public:
    explicit RoundView(const UIGame& game) : game_(game) {}

    UIGame::State State() const;
    // True while a round of this screen is under way or just over.
    bool Shown() const;
    // The side whose move the round waits for (also through the computer's pause).
    Define::Pieces ToMove() const;
    // The side that opened the round: where a game taken back to its start resumes.
    Define::Pieces Opener() const;
    // True while a person is to move and may place a piece.
    bool PersonToMove() const;
    bool VsComputer() const;
    // True in a custom or two-player game, whose practice helpers are offered.
    bool IsPractice() const;
    // The present level, read afresh (null without a controller).
    std::shared_ptr<DataLevel> Level() const;
    // The cell views in index order.
    const std::vector<UICell*>& Cells() const;
    // True when `cell` names a cell view of the board.
    bool InBoard(int cell) const;
    const DataPlayer* PlayerO() const;
    const DataPlayer* PlayerX() const;
    // The computer, in a game against it; null otherwise.
    const DataAI* Computer() const;
    // The board model, only while a round is shown; null before that.
    const DataBoard* Board() const;
    // The cells' parent, on which the board's views lie.
    const eng::Node* CellsParent() const { return game_.mCellsList; }
    // The side of one cell as the grid lays them out.
    float CellSide() const;
    // True while the screen is the dialog in front, open and not closing: only then do its
    // keys act.
    bool ScreenInFront() const;

  private:
    const UIGame& game_;
};
