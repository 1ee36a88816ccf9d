/*
 * Picks a move by a depth-limited negamax whose effort is counted in positions. Choose first
 * handles immediate wins and single blocks, then deepens over a list from Candidates, moving the
 * best cell to the front after each pass. Negamax scores a position for the side to move and
 * shares results through the table; when the root looks lost, Swindle uses it to compare defences.
 * The board is changed in place, so each Place is undone by a Remove before an abort is acted on.
 * The threats and scored lists are shared scratch space that later calls overwrite.
 */
#include "advisor/AdvisorSearch.h"

#include <algorithm>
#include <limits>

#include "advisor/AdvisorScore.h"

using namespace advisor_score;

namespace {

enum Bound : std::uint8_t { kExact = 1, kLower = 2, kUpper = 3 };
constexpr int kMaxPly = 128;

}  // namespace

AdvisorSearch::AdvisorSearch(const AdvisorLines& lines)
    : lines(&lines),
      table(kTableSize),
      moveLists(kMaxPly + 1),
      stamp(std::size_t(lines.cellNum()), 0) {}

int AdvisorSearch::Evaluate(const AdvisorBoard& board, int side) const {
    // The balance runs to 8^(linkNum-1) and beyond; keep it clear of the decided scores.
    const std::int64_t balance = board.Balance(side);
    // Swindle counts a score of exactly -kDecided as a loss, so a balance must stay strictly
    // inside. Clamping comes before the narrowing to int because the balance is a 64-bit sum.
    const std::int64_t limit = kDecided - 1;
    return int(std::clamp<std::int64_t>(balance, -limit, limit));
}

void AdvisorSearch::Candidates(const AdvisorBoard& board, const CandidateQuery& query,
                               std::vector<int>& out) {
    const int side = query.side, width = query.width, first = query.first;
    const bool wide = query.reach == Reach::nearPieces;
    out.clear();
    scored.clear();
    // Stamps equal to the current generation mark cells already considered, which spares clearing
    // the array on each call. After the counter wraps to 0, old stamps could match again, so they
    // are reset.
    if (++generation == 0) {
        std::fill(stamp.begin(), stamp.end(), 0);
        generation = 1;
    }
    const int cellNum = lines->cellNum();
    auto consider = [&](int cell) {
        if (board.At(cell) != 0 || stamp[std::size_t(cell)] == generation) return;
        stamp[std::size_t(cell)] = generation;
        // What the cell does for this side, and what it would do for the other if left.
        const std::int64_t value = board.CandidateValue(cell, side);
        scored.push_back({value, cell});
    };
    if (board.pieces() == 0) {
        int nearest = cellNum;
        for (int cell = 0; cell < cellNum; ++cell)
            nearest = std::min(nearest, lines->CentreDistance(cell));
        for (int cell = 0; cell < cellNum; ++cell)
            if (lines->CentreDistance(cell) == nearest) consider(cell);
    } else {
        for (int cell = 0; cell < cellNum; ++cell) {
            if (board.At(cell) == 0) continue;
            for (int near : wide ? lines->Near(cell) : lines->Adjacent(cell))
                consider(near);
        }
    }
    // The cell index as last tie-break makes this a total order, so the result does not depend on
    // the order in which cells were collected.
    auto better = [this](const Scored& a, const Scored& b) {
        if (a.value != b.value) return a.value > b.value;
        const int da = lines->CentreDistance(a.cell), db = lines->CentreDistance(b.cell);
        if (da != db) return da < db;
        return a.cell < b.cell;
    };
    const std::size_t keep = std::min(scored.size(), std::size_t(width));
    std::partial_sort(scored.begin(), scored.begin() + long(keep), scored.end(), better);
    if (first >= 0 && board.At(first) == 0) out.push_back(first);
    for (std::size_t i = 0; i < keep; ++i)
        if (scored[i].cell != first) out.push_back(scored[i].cell);
    // A remembered move ranked outside the best eight makes nine cells for a width of 8; the
    // worst-ranked one is dropped, not the remembered one.
    if (out.size() > std::size_t(width)) out.resize(std::size_t(width));
}

AdvisorSearch::Result AdvisorSearch::Choose(AdvisorBoard& board, int side,
                                            std::int64_t nodeBudget) {
    Result result;
    if (board.empties() == 0) return result;
    const int other = AdvisorBoard::Other(side);

    // A win now, or the only block of one, needs no search.
    board.WinningCells(side, threats);
    if (!threats.empty()) {
        result.cell = threats.front();
        result.score = kWin - 1;
        return result;
    }
    board.WinningCells(other, threats);
    if (threats.size() == 1) {
        result.cell = threats.front();
        result.score = 0;
        return result;
    }

    // Table keys leave out the side to move. Within one call the piece count settles whose turn it
    // is, but an entry from an earlier call could belong to the other side, so the table starts
    // empty.
    std::fill(table.begin(), table.end(), Entry{});
    nodes = 0;
    budget = nodeBudget;
    aborted = false;

    std::vector<int> rootMoves;
    if (threats.size() > 1) {
        rootMoves = threats;  // lost against best play; block one and hope
    } else {
        Candidates(board, {.side = side, .width = kRootWidth}, rootMoves);
    }
    // Stands as the answer if even depth 1 is cut short. The list cannot be empty here: with a
    // piece and an empty cell on the board, some empty cell adjoins a piece.
    result.cell = rootMoves.front();
    for (int depth = 1; depth <= kMaxDepth; ++depth) {
        int best = -kInfinity;
        int bestCell = -1;
        int alpha = -kInfinity;
        for (int cell : rootMoves) {
            board.Place(cell, side);
            const int score = -Negamax(board, other, depth - 1, -kInfinity, -alpha, 1);
            board.Remove(cell);
            if (aborted) break;
            // Strictly greater, because a later move that fails low returns only an upper bound,
            // which may equal best without the move being as good.
            if (score > best) {
                best = score;
                bestCell = cell;
            }
            alpha = std::max(alpha, score);
        }
        if (aborted) break;
        // Every move loses against the best defence (as far as the best-looking few moves
        // show). Play on for the opponent's mistakes: the move that leaves it the fewest
        // winning replies, else the shallower search's move, which saw no loss.
        if (best < -kDecided && result.depth > 0) {
            result.cell = Swindle(board, side, rootMoves, depth, result.cell);
            break;
        }
        result.cell = bestCell;
        result.score = best;
        result.depth = depth;
        // The best move leads the next, deeper search.
        std::stable_partition(rootMoves.begin(), rootMoves.end(),
                              [bestCell](int cell) { return cell == bestCell; });
        if (best > kDecided || best < -kDecided) break;
        if (depth >= board.empties()) break;
    }
    result.nodes = nodes;
    return result;
}

int AdvisorSearch::Negamax(AdvisorBoard& board, int side, int depth, int alpha, int beta, int ply) {
    if (++nodes > budget) {
        aborted = true;
        return 0;
    }
    const int other = AdvisorBoard::Other(side);
    if (board.HasLine(other)) return -(kWin - ply);
    if (board.empties() == 0) return 0;
    if (!board.CanStillWin(side) && !board.CanStillWin(other)) return 0;

    board.WinningCells(side, threats);
    if (!threats.empty()) return kWin - (ply + 1);
    board.WinningCells(other, threats);
    // Only one of the cells can be blocked, so the opponent completes a line two plies on: at ply
    // 3 this gives -(kWin - 5).
    if (threats.size() > 1) return -(kWin - (ply + 2));
    // Forced replies do not lower depth, so a long threat sequence needs this separate limit,
    // which also keeps ply within moveLists.
    if (ply >= kMaxPly) return Evaluate(board, side);

    // Each ply has its own list because the loop below still reads it while deeper calls fill
    // theirs; they overwrite threats, hence the copy.
    std::vector<int>& moves = moveLists[std::size_t(ply)];
    int nextDepth = depth - 1;
    if (threats.size() == 1) {
        // The one answer to a threat: searched to the full depth, so threat sequences are
        // followed to their end.
        moves.assign(1, threats.front());
        nextDepth = depth;
    } else if (depth <= 0) {
        return Evaluate(board, side);
    }

    Entry& entry = table[board.hash() & (kTableSize - 1)];
    int remembered = -1;
    if (entry.key == board.hash()) {
        remembered = entry.move;
        if (entry.depth >= depth) {
            const int score = FromNode(entry.score, ply);
            if (entry.bound == kExact) return score;
            if (entry.bound == kLower && score >= beta) return score;
            if (entry.bound == kUpper && score <= alpha) return score;
        }
    }
    if (threats.empty())
        Candidates(
            board,
            {.side = side,
             .width = kWidth,
             .first = remembered,
             .reach = lines->rowNum() <= kWideInnerSide ? Reach::nearPieces : Reach::nextToPieces},
            moves);

    // Kept because the loop raises alpha, while the kind of bound stored below depends on the
    // window as it was on entry.
    const int alphaIn = alpha;
    int best = -kInfinity;
    int bestCell = -1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int cell = moves[i];
        board.Place(cell, side);
        const int score = -Negamax(board, other, nextDepth, -beta, -alpha, ply + 1);
        board.Remove(cell);
        if (aborted) return 0;
        if (score > best) {
            best = score;
            bestCell = cell;
        }
        alpha = std::max(alpha, score);
        if (alpha >= beta) break;
    }
    entry.key = board.hash();
    // Win distances are stored relative to this node: kWin - 7 found at ply 3 is kept as kWin - 4
    // and reads as kWin - 9 at ply 5.
    entry.score = ToNode(best, ply);
    entry.move = std::int16_t(bestCell);
    entry.depth = std::int8_t(std::min(depth, 127));
    entry.bound = best <= alphaIn ? kUpper : best >= beta ? kLower : kExact;
    return best;
}

int AdvisorSearch::Swindle(AdvisorBoard& board, int side, const std::vector<int>& moves, int depth,
                           int fallback) {
    const int other = AdvisorBoard::Other(side);
    // Negamax compares the running total with budget, so this grants fresh positions on top of
    // those already spent.
    budget = nodes + kSwindleBudget;
    int fewest = std::numeric_limits<int>::max();
    int pick = fallback;
    std::vector<int> replies;
    for (int cell : moves) {
        board.Place(cell, side);
        board.WinningCells(side, threats);
        if (threats.empty())
            Candidates(board, {.side = other, .width = kRootWidth}, replies);
        else
            replies = threats;  // the opponent must block
        int winning = 0;
        for (int reply : replies) {
            board.Place(reply, other);
            // Only whether the reply wins by force matters: a null window at the loss bound.
            const int score =
                Negamax(board, side, std::max(depth - 2, 0), -kDecided - 1, -kDecided, 2);
            board.Remove(reply);
            if (aborted) break;
            if (score <= -kDecided) ++winning;
            // A move that already allows as many winning replies as the best so far cannot replace
            // it.
            if (winning >= fewest) break;
        }
        board.Remove(cell);
        if (aborted) return fallback;
        if (winning < fewest) {
            fewest = winning;
            pick = cell;
        }
    }
    return pick;
}
