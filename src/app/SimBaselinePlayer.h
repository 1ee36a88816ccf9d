#pragma once
// A simple player to measure the computer against: a uniform random empty cell, or (greedy) the
// cell that completes its own line, else the one that stops the other side completing one, else
// a random cell. It judges lines with the board's own threat finder.
#include "rules/DataBoard.h"
#include "rules/Define.h"

class SimBaselinePlayer {
  public:
    enum class Kind { random, greedy };

    SimBaselinePlayer(Kind kind, Define::Pieces side);

    // The cell to play on `board` for lines of `linkNum`; -1 when no cell is empty.
    int ChooseCell(const DataBoard& board, int linkNum) const;

  private:
    // The first empty cell where `piece` would have a line of `linkNum`, or -1.
    static int FirstCompletingCell(const DataBoard& board, const std::vector<int>& empty,
                                   Define::Pieces piece, int linkNum);

    Kind kind;
    Define::Pieces side;
    Define::Pieces other;
};
