/*
 * Picks a cell for one side: an exact solver goes first where the board is small enough, and a
 * budgeted search answers when it gives no cell. The helpers are kept between calls and rebuilt
 * when the board size or line length changes. Each call resets the last figures, so rejected input
 * leaves them at zero.
 */
#include "advisor/Advisor.h"

#include "advisor/AdvisorBoard.h"
#include "advisor/AdvisorLines.h"
#include "advisor/AdvisorSearch.h"
#include "advisor/PerfectSolver.h"

Advisor::Advisor() = default;
Advisor::~Advisor() = default;

void Advisor::Shape(int rowNum, int linkNum) {
    if (lines && lines->rowNum() == rowNum && lines->linkNum() == linkNum) return;
    // Built from the line table, so they go before it is replaced.
    perfect.reset();
    search.reset();
    board.reset();
    lines = std::make_unique<AdvisorLines>(rowNum, linkNum);
    board = std::make_unique<AdvisorBoard>(*lines);
    if (lines->cellNum() <= PerfectSolver::kMaxCells)
        perfect = std::make_unique<PerfectSolver>(*lines);
    search = std::make_unique<AdvisorSearch>(*lines);
}

int Advisor::Advise(const std::vector<Define::Pieces>& cells, int rowNum, int linkNum,
                    Define::Pieces side) {
    lastNodes_ = 0;
    lastExact_ = false;
    lastDepth_ = 0;
    lastScore_ = 0;
    if (rowNum < 1 || linkNum < 1 || linkNum > rowNum) return -1;
    // Multiplied as size_t, so a huge rowNum cannot overflow int.
    if (cells.size() != std::size_t(rowNum) * std::size_t(rowNum)) return -1;
    if (side != Define::Pieces::O && side != Define::Pieces::X) return -1;
    Shape(rowNum, linkNum);
    board->Load(cells);
    if (board->empties() == 0 || board->HasLine(AdvisorBoard::kO) ||
        board->HasLine(AdvisorBoard::kX))
        return -1;
    const int s = AdvisorBoard::SideOf(side);
    if (perfect) {
        const std::optional<int> cell = perfect->Choose(*board, s, kExactBudget);
        lastNodes_ = perfect->nodes();
        if (cell) {
            lastExact_ = true;
            return *cell;
        }
    }
    const AdvisorSearch::Result result = search->Choose(*board, s, kSearchBudget);
    // Added, so nodes the exact solver spent without an answer still count.
    lastNodes_ += result.nodes;
    lastDepth_ = result.depth;
    lastScore_ = result.score;
    return result.cell;
}
