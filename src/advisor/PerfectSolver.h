#pragma once
// Perfect play on small boards: an exhaustive alpha-beta search to the end of the game with a
// memo of every position's proven bounds (a position and its seven mirror images and rotations
// share one entry), kept across decisions on the same board shape. Its
// choice is the move of best proven outcome (quickest win, else draw, else slowest loss), ties
// broken by a fixed order, so it depends on the board alone and not on what the memo holds.
#include <cstdint>
#include <optional>
#include <vector>

#include "advisor/AdvisorBoard.h"

class PerfectSolver {
  public:
    // Boards up to this many cells are solved exactly.
    static constexpr int kMaxCells = 16;
    // Slots of the memo at most; a position that lands on a taken slot replaces it, which
    // changes no answer, only the speed.
    static constexpr std::size_t kMaxMemoSize = std::size_t(1) << 18;

    // Solves positions of `lines`' shape; `lines` must outlive the solver.
    explicit PerfectSolver(const AdvisorLines& lines);

    // The best cell for `side` to move on `board`, or nullopt when no cell is empty, a line is
    // already complete or the search visits more than `nodeBudget` positions.
    std::optional<int> Choose(AdvisorBoard& board, int side, std::int64_t nodeBudget);
    // The proven score of `board` for `side` to move (see AdvisorScore.h), or nullopt past
    // `nodeBudget` positions.
    std::optional<int> Value(AdvisorBoard& board, int side, std::int64_t nodeBudget);
    std::int64_t nodes() const { return nodes_; }

  private:
    struct Bounds {
        std::int32_t lower;
        std::int32_t upper;
    };
    struct Slot {
        std::uint64_t key = 0;  // 0: empty (no real key is 0, see Key)
        Bounds bounds{0, 0};
    };
    int Solve(AdvisorBoard& board, int side, int alpha, int beta, int ply);
    // The moves worth trying in a fixed, board-dependent order: the winning cell, else the one
    // block, else every empty cell by its value.
    void Moves(const AdvisorBoard& board, int side, std::vector<int>& out) const;
    // The position with `side` to move, the same for all its mirror images and rotations.
    std::uint64_t Key(const AdvisorBoard& board, int side) const;

    const AdvisorLines* lines;
    // For each of the eight symmetries of the square, the power of 3 each cell is counted at.
    std::vector<std::vector<std::uint64_t>> symmetryWeights;
    std::vector<Slot> memo;
    std::size_t memoMask = 0;
    struct Scored {
        std::int64_t value;
        int cell;
    };
    mutable std::vector<Scored> scored;
    std::int64_t nodes_ = 0;
    std::int64_t budget = 0;
    bool aborted = false;
    std::vector<std::vector<int>> moveLists;
};
