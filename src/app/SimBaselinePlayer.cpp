/*
 * Picks a cell by trying a piece in each empty one, first for its own side and then for the other,
 * and falls back on a random draw.
 */
#include "app/SimBaselinePlayer.h"

#include <vector>

#include "engine/Random.h"

SimBaselinePlayer::SimBaselinePlayer(Kind kind, Define::Pieces side)
    : kind(kind), side(side), other(OtherSide(side)) {}

int SimBaselinePlayer::ChooseCell(const DataBoard& board, int linkNum) const {
    const std::vector<int> empty = board.GetAllAvailableCell();
    if (empty.empty()) return -1;
    if (kind == Kind::greedy) {
        // Winning comes before blocking, since a completed line makes a block needless.
        if (int win = FirstCompletingCell(board, empty, side, linkNum); win >= 0) return win;
        if (int block = FirstCompletingCell(board, empty, other, linkNum); block >= 0) return block;
    }
    return empty[std::size_t(eng::random::Range(0, int(empty.size()) - 1))];
}

int SimBaselinePlayer::FirstCompletingCell(const DataBoard& board, const std::vector<int>& empty,
                                           Define::Pieces piece, int linkNum) {
    std::vector<Define::Pieces> trial = board.GetChessBoard();
    for (int cell : empty) {
        trial[std::size_t(cell)] = piece;
        const bool completes = board.CanCompleteLine(trial, piece, cell, linkNum);
        // Emptied again before the next trial, so each test sees the real board plus one piece.
        trial[std::size_t(cell)] = Define::Pieces::empty;
        if (completes) return cell;
    }
    return -1;
}
