#pragma once
// The advisor's search on boards too large to solve: alpha-beta by iterative deepening over the
// empty cells near the pieces, best-looking first (a win, the block of a loss, then what each
// cell gains and takes away, forks first), with the forced answers to a threat searched without
// using up depth. It stops after a number of positions, not after a time, so its answer depends
// on the board and the budget alone: the move of the deepest search that completed.
#include <cstdint>
#include <vector>

#include "advisor/AdvisorBoard.h"

class AdvisorSearch {
  public:
    static constexpr int kMaxDepth = 10;
    // Moves searched at the root and below it, best-looking first.
    static constexpr int kRootWidth = 14;
    static constexpr int kWidth = 8;
    // Boards up to this side look as far from the pieces below the root as at it (on larger
    // ones only the cells next to the pieces are tried there, to go deeper).
    static constexpr int kWideInnerSide = 5;
    // Positions a lost position may spend on finding the most stubborn defence.
    static constexpr std::int64_t kSwindleBudget = 8'000;

    struct Result {
        int cell = -1;
        int score = 0;  // for the side to move, see AdvisorScore.h
        int depth = 0;  // of the deepest completed search; 0 when the move was forced
        std::int64_t nodes = 0;
    };

    // Searches positions of `lines`' shape; `lines` must outlive the search.
    explicit AdvisorSearch(const AdvisorLines& lines);

    // The move for `side` on `board` within `nodeBudget` positions; cell -1 when no cell is
    // empty. `board` is returned as it came.
    Result Choose(AdvisorBoard& board, int side, std::int64_t nodeBudget);

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::int32_t score = 0;
        std::int16_t move = -1;
        std::int8_t depth = -1;
        std::uint8_t bound = 0;
    };
    static constexpr std::size_t kTableSize = std::size_t(1) << 16;

    int Negamax(AdvisorBoard& board, int side, int depth, int alpha, int beta, int ply);
    // Where candidate cells are looked for: within a few cells of the pieces, or only next to
    // them.
    enum class Reach { nearPieces, nextToPieces };
    struct CandidateQuery {
        int side = 0;
        int width = 0;   // at most this many cells
        int first = -1;  // a remembered best move put in front, or -1
        Reach reach = Reach::nearPieces;
    };
    // The candidate cells for the query's side, best-looking first.
    void Candidates(const AdvisorBoard& board, const CandidateQuery& query, std::vector<int>& out);
    // In a lost position, the move of `moves` after which the fewest replies of the opponent
    // win by force within `depth` plies; `fallback` when the positions run out.
    int Swindle(AdvisorBoard& board, int side, const std::vector<int>& moves, int depth,
                int fallback);
    // The static balance for `side` to move, kept below the decided scores.
    int Evaluate(const AdvisorBoard& board, int side) const;

    const AdvisorLines* lines;
    std::vector<Entry> table;
    std::vector<std::vector<int>> moveLists;
    std::vector<int> threats;
    std::vector<std::uint32_t> stamp;
    std::uint32_t generation = 0;
    struct Scored {
        std::int64_t value;
        int cell;
    };
    std::vector<Scored> scored;
    std::int64_t nodes = 0;
    std::int64_t budget = 0;
    bool aborted = false;
};
