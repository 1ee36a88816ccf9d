/*
 * Solves positions by alpha-beta to the end of the game, with no depth limit. Choose and Value
 * reset the counters and start Solve, which orders moves through Moves and records proven bounds
 * in the memo under a key shared by mirrored and rotated positions. Neither call clears the memo:
 * bounds are stored relative to their node, so they hold for later calls too. Once the node budget
 * is passed, aborted unwinds the recursion, with each move undone, and the caller gets nullopt.
 */
#include "advisor/PerfectSolver.h"

#include <algorithm>

#include "advisor/AdvisorScore.h"

using namespace advisor_score;

PerfectSolver::PerfectSolver(const AdvisorLines& lines)
    : lines(&lines), moveLists(std::size_t(lines.cellNum()) + 2) {
    const int n = lines.rowNum();
    // Room for every position of a small board, up to the cap.
    std::size_t size = 64;
    // Doubling from 64 keeps the size a power of two, which the index mask relies on; n = 3 asks
    // for 1 << 11 = 2048 slots, cap permitting.
    while (size < kMaxMemoSize && size < std::size_t(1) << (n * n + 2))
        size *= 2;
    memo.resize(size);
    memoMask = size - 1;
    std::vector<std::uint64_t> pow3(std::size_t(n * n));
    std::uint64_t p = 1;
    for (std::uint64_t& v : pow3) {
        v = p;
        p *= 3;
    }
    // The three bits of t combine into the eight symmetries of a square: with n = 3 and t = 2,
    // cell 0 takes the weight of cell 6, 3^6 = 729.
    for (int t = 0; t < 8; ++t) {
        std::vector<std::uint64_t> weights(std::size_t(n * n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                // Transpose for the odd ones, then mirror rows and/or columns.
                int rr = t & 1 ? c : r, cc = t & 1 ? r : c;
                if (t & 2) rr = n - 1 - rr;
                if (t & 4) cc = n - 1 - cc;
                weights[std::size_t(r * n + c)] = pow3[std::size_t(rr * n + cc)];
            }
        symmetryWeights.push_back(std::move(weights));
    }
}

std::uint64_t PerfectSolver::Key(const AdvisorBoard& board, int side) const {
    std::uint64_t best = ~std::uint64_t(0);
    const int cellNum = lines->cellNum();
    for (const std::vector<std::uint64_t>& weights : symmetryWeights) {
        std::uint64_t code = 0;
        for (int cell = 0; cell < cellNum; ++cell)
            code += weights[std::size_t(cell)] * std::uint64_t(board.At(cell));
        // Symmetric positions yield the same eight codes, so the smallest stands for them all: a
        // lone O in any corner of a 3 x 3 board gives 1.
        best = std::min(best, code);
    }
    return best * 2 + std::uint64_t(side);  // side is 1 or 2, so no key is 0
}

std::optional<int> PerfectSolver::Choose(AdvisorBoard& board, int side, std::int64_t nodeBudget) {
    if (board.empties() == 0 || board.HasLine(AdvisorBoard::kO) || board.HasLine(AdvisorBoard::kX))
        return std::nullopt;
    nodes_ = 0;
    budget = nodeBudget;
    aborted = false;
    std::vector<int> moves;
    Moves(board, side, moves);
    int best = -1;
    int bestScore = -kInfinity;
    for (int cell : moves) {
        int score;
        if (board.Completes(cell, side)) {
            score = kWin - 1;
        } else {
            board.Place(cell, side);
            // The full window makes each score exact, so equal scores are true ties and the
            // earliest move in the list wins.
            score = -Solve(board, AdvisorBoard::Other(side), -kInfinity, kInfinity, 1);
            board.Remove(cell);
        }
        if (aborted) return std::nullopt;
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    return best;
}

std::optional<int> PerfectSolver::Value(AdvisorBoard& board, int side, std::int64_t nodeBudget) {
    nodes_ = 0;
    budget = nodeBudget;
    aborted = false;
    const int score = Solve(board, side, -kInfinity, kInfinity, 0);
    if (aborted) return std::nullopt;
    return score;
}

void PerfectSolver::Moves(const AdvisorBoard& board, int side, std::vector<int>& out) const {
    out.clear();
    scored.clear();
    const int other = AdvisorBoard::Other(side);
    const int cellNum = lines->cellNum();
    for (int cell = 0; cell < cellNum; ++cell) {
        if (board.At(cell) != 0) continue;
        if (board.Completes(cell, side)) {
            // Also drops blocks gathered from earlier cells: winning now matters more than
            // blocking.
            out.assign(1, cell);
            return;
        }
        if (board.Completes(cell, other)) out.push_back(cell);
        scored.push_back({board.MoveValue(cell, side), cell});
    }
    // More than one cell to block: every move loses; trying the blocks shows how slowly.
    if (!out.empty()) return;
    std::sort(scored.begin(), scored.end(), [this](const Scored& a, const Scored& b) {
        if (a.value != b.value) return a.value > b.value;
        const int da = lines->CentreDistance(a.cell), db = lines->CentreDistance(b.cell);
        if (da != db) return da < db;
        return a.cell < b.cell;
    });
    for (const Scored& s : scored)
        out.push_back(s.cell);
}

int PerfectSolver::Solve(AdvisorBoard& board, int side, int alpha, int beta, int ply) {
    if (++nodes_ > budget) {
        aborted = true;
        return 0;
    }
    const int other = AdvisorBoard::Other(side);
    if (board.HasLine(other)) return -(kWin - ply);  // the move that led here won
    if (board.empties() == 0) return 0;
    if (!board.CanStillWin(side) && !board.CanStillWin(other)) return 0;

    const std::uint64_t key = Key(board, side);
    Bounds known{-kInfinity, kInfinity};
    // Different positions can share a slot; the full key comparison tells them apart, and the
    // later result replaces the earlier.
    Slot& slot = memo[std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & memoMask];
    if (slot.key == key) {
        known = {FromNode(slot.bounds.lower, ply), FromNode(slot.bounds.upper, ply)};
        if (known.lower >= beta) return known.lower;
        if (known.upper <= alpha) return known.upper;
        if (known.lower == known.upper) return known.lower;
        alpha = std::max(alpha, known.lower);
        beta = std::min(beta, known.upper);
    }

    // Taken after the memo has narrowed the window, since best is judged against the window really
    // searched.
    const int alphaIn = alpha;
    std::vector<int>& moves = moveLists[std::size_t(ply)];
    Moves(board, side, moves);
    int best = -kInfinity;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int cell = moves[i];
        board.Place(cell, side);
        const int score = -Solve(board, other, -beta, -alpha, ply + 1);
        board.Remove(cell);
        if (aborted) return 0;
        best = std::max(best, score);
        alpha = std::max(alpha, score);
        if (alpha >= beta) break;
    }

    // What this search proved: an exact value inside the window, else a bound on one side.
    Bounds proven = known;
    // Merging with the known bounds can settle a value: given {0, kInfinity} and a caller's full
    // window, alpha becomes 0, and a best of 0 lowers the upper bound to 0, so both meet and a
    // later hit on this slot returns at once.
    if (best <= alphaIn)
        proven.upper = std::min(proven.upper, best);
    else if (best >= beta)
        proven.lower = std::max(proven.lower, best);
    else
        proven.lower = proven.upper = best;
    slot.key = key;
    slot.bounds = {ToNode(proven.lower, ply), ToNode(proven.upper, ply)};
    return best;
}
