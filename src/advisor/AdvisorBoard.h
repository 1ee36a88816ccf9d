#pragma once
// A position as the advisor's searches see it: the cells, and for every window the pieces of each
// side in it, kept up to date move by move so that a completed line, the cells that would
// complete one and a static balance of the position are all read without scanning the board.
// Sides are 1 (O) and 2 (X), as the board model numbers them; 0 is an empty cell.
#include <cstdint>
#include <vector>

#include "advisor/AdvisorLines.h"
#include "rules/Define.h"

class AdvisorBoard {
  public:
    static constexpr int kO = 1;
    static constexpr int kX = 2;
    static int Other(int side) { return 3 - side; }
    static int SideOf(Define::Pieces piece) { return int(piece); }

    // An empty board of the lines' shape; `lines` must outlive the board.
    explicit AdvisorBoard(const AdvisorLines& lines);

    // Sets every cell from `cells`, which must hold lines.cellNum() entries.
    void Load(const std::vector<Define::Pieces>& cells);
    // Puts `side` on the empty `cell`.
    void Place(int cell, int side);
    // Empties the taken `cell`.
    void Remove(int cell);

    const AdvisorLines& lines() const { return *lines_; }
    int At(int cell) const { return cells_[std::size_t(cell)]; }
    int empties() const { return empties_; }
    int pieces() const { return lines_->cellNum() - empties_; }
    // True when `side` has completed a line.
    bool HasLine(int side) const { return full[std::size_t(side)] > 0; }
    // True while `side` could still complete some line if it got the cells it needs.
    bool CanStillWin(int side) const { return live[std::size_t(side)] > 0; }
    // True when `side` on the empty `cell` completes a line.
    bool Completes(int cell, int side) const;
    // The empty cells where `side` would complete a line, ascending, each once.
    void WinningCells(int side, std::vector<int>& out) const;
    // The static balance from `side`'s point of view: what each side's unblocked windows are
    // worth, by the pieces in them, the opponent's subtracted.
    std::int64_t Balance(int side) const { return side == kO ? worthO - worthX : worthX - worthO; }
    // What the unblocked windows of `side` are worth.
    std::int64_t Worth(int side) const { return side == kO ? worthO : worthX; }
    // How much `side` on the empty `cell` gains for itself and takes from the opponent, with
    // the largest weights for a completed line and for blocking one.
    std::int64_t MoveValue(int cell, int side) const;
    // MoveValue for `side` plus half of it for the other side (what leaving the cell to the
    // opponent would give away), in one pass over the cell's windows.
    std::int64_t CandidateValue(int cell, int side) const;
    // A hash of the cells (Zobrist), equal for equal positions.
    std::uint64_t hash() const { return hash_; }
    // The cells as a base-3 number (exact key for boards up to 40 cells).
    std::uint64_t code() const { return code_; }

  private:
    void Count(int cell, int side, int delta);

    const AdvisorLines* lines_;
    int k;
    std::vector<std::uint8_t> cells_;
    std::vector<std::uint8_t> countO;
    std::vector<std::uint8_t> countX;
    std::vector<std::int64_t> worth;
    std::vector<std::uint64_t> zobrist;
    std::vector<std::uint64_t> pow3;
    int empties_ = 0;
    int full[3] = {0, 0, 0};
    int live[3] = {0, 0, 0};
    std::int64_t worthO = 0;
    std::int64_t worthX = 0;
    std::uint64_t hash_ = 0;
    std::uint64_t code_ = 0;
};
