#pragma once
// The computer player: side X, its moves chosen by its own move selector.
#include "ai/AI.h"
#include "rules/players/DataPlayer.h"

class DataAI : public DataPlayer {
  public:
    DataAI();

    // Starts the move selector for a round on `level`, playing this player's side.
    void StartGame(const DataLevel& level) override;
    // Analyses the opponent's last move.
    void Thinking() override;
    // Tells the move selector that `cell` was played.
    void PlayMove(int cell) override;
    // Chooses a cell and marks it taken in the move selector; call once per move.
    int GetHitCell() override;
    // Returns the move selector's analysis to what it was with `stepNum` moves on the board.
    void TakeBackTo(int stepNum) override;
    const AI& Selector() const { return ai; }

    // The move selector's score of `cell` (-2 off the board), shown on cells as a diagnostic.
    int DebugGetCellScore(int cell) const { return ai.GetScore(cell); }

  private:
    AI ai;
};
