#pragma once
// The advisor: recommends a move for the side to move, playing far better than the computer
// opponent (which only answers the last move). Boards of up to 16 cells are solved exactly;
// larger ones are searched to a fixed number of positions, chosen so that a decision on 9 x 9
// stays well under 50 ms. Either way the advice depends on the board alone: the same cells give
// the same cell, whatever was asked before and however long it took.
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/Define.h"

class AdvisorBoard;
class AdvisorLines;
class AdvisorSearch;
class PerfectSolver;

class Advisor {
  public:
    // Positions one decision may visit, in the exact solver and in the search.
    static constexpr std::int64_t kExactBudget = 400'000;
    static constexpr std::int64_t kSearchBudget = 12'000;

    Advisor();
    ~Advisor();
    Advisor(const Advisor&) = delete;
    Advisor& operator=(const Advisor&) = delete;

    // The cell `side` should play on `cells`, a board of `rowNum` x `rowNum` cells in index
    // order won by `linkNum` in a row. -1 when there is nothing to advise: a board that does not
    // have rowNum x rowNum cells, a line length outside 1 to rowNum, no side, a full board or a
    // line already complete.
    int Advise(const std::vector<Define::Pieces>& cells, int rowNum, int linkNum,
               Define::Pieces side);

    // Positions visited by the last decision, whether it was solved exactly, and otherwise the
    // depth in plies of the deepest search it completed (0 for a forced move).
    std::int64_t lastNodes() const { return lastNodes_; }
    bool lastExact() const { return lastExact_; }
    int lastDepth() const { return lastDepth_; }
    // The last decision's score for the side that moved (see AdvisorScore.h).
    int lastScore() const { return lastScore_; }

  private:
    // Rebuilds the geometry and searches when the board's shape changes.
    void Shape(int rowNum, int linkNum);

    std::unique_ptr<AdvisorLines> lines;
    std::unique_ptr<AdvisorBoard> board;
    std::unique_ptr<PerfectSolver> perfect;
    std::unique_ptr<AdvisorSearch> search;
    std::int64_t lastNodes_ = 0;
    bool lastExact_ = false;
    int lastDepth_ = 0;
    int lastScore_ = 0;
};
