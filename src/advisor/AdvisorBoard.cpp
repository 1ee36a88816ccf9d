#include "advisor/AdvisorBoard.h"

#include <algorithm>

namespace {

// A fixed sequence of well-mixed numbers, so hashes are the same in every run.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

AdvisorBoard::AdvisorBoard(const AdvisorLines& lines) : lines_(&lines), k(lines.linkNum()) {
    const int cellNum = lines.cellNum();
    const int windows = lines.windowCount();
    cells_.assign(std::size_t(cellNum), 0);
    countO.assign(std::size_t(windows), 0);
    countX.assign(std::size_t(windows), 0);
    // Each piece more in a window is worth several times the last, so one strong window
    // outweighs many weak ones; a full window is a won game. Capped, so that the sum over every
    // window of the largest board stays far inside 64 bits; one entry past a full window, so a
    // move's value can be read on any window.
    worth.assign(std::size_t(std::max(k, 1) + 2), 0);
    constexpr std::int64_t kCap = std::int64_t(1) << 40;
    std::int64_t w = 1;
    for (int c = 1; c <= k + 1; ++c) {
        worth[std::size_t(c)] = w;
        w = std::min(w * 8, kCap);
    }
    std::uint64_t seed = 0x6B696E726F77ull;
    zobrist.resize(std::size_t(cellNum) * 3);
    for (std::uint64_t& z : zobrist)
        z = SplitMix(seed);
    pow3.resize(std::size_t(cellNum));
    std::uint64_t p = 1;
    for (std::uint64_t& v : pow3) {
        v = p;
        p *= 3;
    }
    empties_ = cellNum;
    live[kO] = live[kX] = windows;
}

void AdvisorBoard::Load(const std::vector<Define::Pieces>& cells) {
    for (int cell = 0; cell < lines_->cellNum(); ++cell)
        if (At(cell)) Remove(cell);
    for (int cell = 0; cell < lines_->cellNum(); ++cell) {
        const int side = SideOf(cells[std::size_t(cell)]);
        if (side == kO || side == kX) Place(cell, side);
    }
}

void AdvisorBoard::Place(int cell, int side) {
    cells_[std::size_t(cell)] = std::uint8_t(side);
    --empties_;
    hash_ ^= zobrist[std::size_t(cell) * 3 + std::size_t(side)];
    code_ += pow3[std::size_t(cell)] * std::uint64_t(side);
    Count(cell, side, 1);
}

void AdvisorBoard::Remove(int cell) {
    const int side = At(cell);
    Count(cell, side, -1);
    cells_[std::size_t(cell)] = 0;
    ++empties_;
    hash_ ^= zobrist[std::size_t(cell) * 3 + std::size_t(side)];
    code_ -= pow3[std::size_t(cell)] * std::uint64_t(side);
}

void AdvisorBoard::Count(int cell, int side, int delta) {
    std::vector<std::uint8_t>& mine = side == kO ? countO : countX;
    const std::vector<std::uint8_t>& theirs = side == kO ? countX : countO;
    std::int64_t& mineWorth = side == kO ? worthO : worthX;
    std::int64_t& theirWorth = side == kO ? worthX : worthO;
    for (int w : lines_->Through(cell)) {
        const int before = mine[std::size_t(w)];
        const int after = before + delta;
        const int t = theirs[std::size_t(w)];
        mine[std::size_t(w)] = std::uint8_t(after);
        if (t == 0) {
            // Still open to this side: worth more (or less) by the piece.
            mineWorth += worth[std::size_t(after)] - worth[std::size_t(before)];
            if (after == k) full[side] += 1;
            if (before == k) full[side] -= 1;
        } else if (before == 0 || after == 0) {
            // The window stops (or starts again) being open to the other side.
            theirWorth += before == 0 ? -worth[std::size_t(t)] : worth[std::size_t(t)];
        }
        if (before == 0 && after == 1) live[Other(side)] -= 1;
        if (before == 1 && after == 0) live[Other(side)] += 1;
    }
}

bool AdvisorBoard::Completes(int cell, int side) const {
    const std::vector<std::uint8_t>& mine = side == kO ? countO : countX;
    const std::vector<std::uint8_t>& theirs = side == kO ? countX : countO;
    for (int w : lines_->Through(cell))
        if (mine[std::size_t(w)] == k - 1 && theirs[std::size_t(w)] == 0) return true;
    return false;
}

void AdvisorBoard::WinningCells(int side, std::vector<int>& out) const {
    out.clear();
    const std::vector<std::uint8_t>& mine = side == kO ? countO : countX;
    const std::vector<std::uint8_t>& theirs = side == kO ? countX : countO;
    const int windows = lines_->windowCount();
    for (int w = 0; w < windows; ++w) {
        if (mine[std::size_t(w)] != k - 1 || theirs[std::size_t(w)] != 0) continue;
        const int* cells = lines_->Cells(w);
        for (int i = 0; i < k; ++i)
            if (cells_[std::size_t(cells[i])] == 0) {
                out.push_back(cells[i]);
                break;
            }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::int64_t AdvisorBoard::CandidateValue(int cell, int side) const {
    const std::vector<std::uint8_t>& mine = side == kO ? countO : countX;
    const std::vector<std::uint8_t>& theirs = side == kO ? countX : countO;
    std::int64_t gain = 0, theirGain = 0;
    int threats = 0, theirThreats = 0;
    for (int w : lines_->Through(cell)) {
        const int m = mine[std::size_t(w)], t = theirs[std::size_t(w)];
        if (t == 0) {
            gain += worth[std::size_t(m + 1)] - worth[std::size_t(m)];
            if (m + 1 == k - 1) ++threats;
            if (m > 0) theirGain += worth[std::size_t(m)];
        }
        if (m == 0) {
            theirGain += worth[std::size_t(t + 1)] - worth[std::size_t(t)];
            if (t + 1 == k - 1) ++theirThreats;
            if (t > 0) gain += worth[std::size_t(t)];
        }
    }
    if (k >= 3) {
        if (threats >= 2) gain += worth[std::size_t(k - 1)] * 2;
        if (theirThreats >= 2) theirGain += worth[std::size_t(k - 1)] * 2;
    }
    return gain + theirGain / 2;
}

std::int64_t AdvisorBoard::MoveValue(int cell, int side) const {
    const std::vector<std::uint8_t>& mine = side == kO ? countO : countX;
    const std::vector<std::uint8_t>& theirs = side == kO ? countX : countO;
    std::int64_t gain = 0;
    int threats = 0;  // windows this move leaves one piece short of a line
    for (int w : lines_->Through(cell)) {
        const int m = mine[std::size_t(w)], t = theirs[std::size_t(w)];
        if (t == 0) {
            gain += worth[std::size_t(m + 1)] - worth[std::size_t(m)];
            if (m + 1 == k - 1) ++threats;
        }
        // Taking a cell from a window of the opponent's; its worth is lost to them.
        if (m == 0 && t > 0) gain += worth[std::size_t(t)];
    }
    // Two new threats at once (a fork) usually cannot both be answered.
    if (threats >= 2 && k >= 3) gain += worth[std::size_t(k - 1)] * 2;
    return gain;
}
