#pragma once
// A player as the game screen drives it: the side it plays, the cell it chose last, and whether
// the computer plays it. The virtual hooks do nothing for a person; the computer player
// overrides them.
#include <cstdint>

#include "rules/DataLevel.h"
#include "rules/Define.h"

class DataPlayer {
  public:
    DataPlayer() = default;
    virtual ~DataPlayer() = default;

    Define::Pieces piece() const { return piece_; }
    // The cell this player chose last; -1 when none.
    std::int32_t hitCell() const { return hitCell_; }
    void SetHitCell(std::int32_t cell) { hitCell_ = cell; }
    bool isAI() const { return isAI_; }

    // Called at the start of every round with the present level.
    virtual void StartGame(const DataLevel& level);
    // Called once when this player's turn begins.
    virtual void Thinking();
    // Called after `cell` was played on the board for this player.
    virtual void PlayMove(int cell);
    // The cell this player plays now. For the computer each call chooses (and takes) a cell, so
    // it is called exactly once per move.
    virtual int GetHitCell();
    // Called after moves were taken back, leaving `stepNum` moves on the board.
    virtual void TakeBackTo(int stepNum);

    void SetPiece(Define::Pieces p) { piece_ = p; }
    void ResetHitCell() { hitCell_ = -1; }

  protected:
    void SetIsAI(bool value) { isAI_ = value; }

  private:
    Define::Pieces piece_ = Define::Pieces::O;
    std::int32_t hitCell_ = -1;
    bool isAI_ = false;
};
