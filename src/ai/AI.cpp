/*
 * Keeps one score per cell through a round and turns it into moves. ThinkingLastStep saves a
 * snapshot, marks the opponent's cell and runs two or three passes of AnalyzeTheCells, which try
 * pieces on a scratch copy and raise scoreBoard; GetAIStep then draws among the top cells. Scores
 * are not reset between turns, so what earlier turns added still counts until TakeBackTo restores
 * a snapshot or StartGame loads a new table. The game board itself is only read here, so the
 * caller has to play the chosen cell.
 */
#include "ai/AI.h"

#include <algorithm>
#include <memory>

#include "app/GameContrl.h"
#include "engine/Random.h"
#include "rules/DataBoard.h"

namespace {

// Has to stay below the score of an open cell, which starts at 0 or more, so that a taken cell
// cannot win while an open one is left.
constexpr std::int32_t kTakenScore = -1;
constexpr std::int32_t kOffBoardScore = -2;
constexpr std::int32_t kNearRunScore = 25;
constexpr std::int32_t kBlockScore = 50;
constexpr std::int32_t kWinScore = 100;

}  // namespace

AI::AI()
    : strategy_3x3{1, 0, 1,  //
                   0, 1, 0,  //
                   1, 0, 1},
      strategy_4x4{0, 0, 0, 0,  //
                   0, 1, 1, 0,  //
                   0, 1, 1, 0,  //
                   0, 0, 0, 0},
      strategy_5x5{0, 0, 0, 0, 0,  //
                   0, 1, 1, 1, 0,  //
                   0, 1, 1, 1, 0,  //
                   0, 1, 1, 1, 0,  //
                   0, 0, 0, 0, 0},
      strategy_6x6{0, 0, 0, 0, 0, 0,  //
                   0, 0, 1, 1, 0, 0,  //
                   0, 1, 2, 2, 1, 0,  //
                   0, 1, 2, 2, 1, 0,  //
                   0, 0, 1, 1, 0, 0,  //
                   0, 0, 0, 0, 0, 0},
      strategy_7x7{0, 0, 0, 0, 0, 0, 0,  //
                   0, 0, 1, 1, 1, 0, 0,  //
                   0, 1, 2, 2, 2, 1, 0,  //
                   0, 1, 2, 2, 2, 1, 0,  //
                   0, 1, 2, 2, 2, 1, 0,  //
                   0, 0, 1, 1, 1, 0, 0,  //
                   0, 0, 0, 0, 0, 0, 0},
      // Row 6 is deliberately not the mirror image of row 1.
      strategy_8x8{0, 0, 0, 0, 0, 0, 0, 0,  //
                   0, 0, 1, 1, 1, 1, 0, 0,  //
                   0, 1, 1, 2, 2, 1, 1, 0,  //
                   0, 1, 2, 2, 2, 2, 1, 0,  //
                   0, 1, 2, 2, 2, 2, 1, 0,  //
                   0, 1, 1, 2, 2, 1, 1, 0,  //
                   0, 1, 1, 1, 1, 1, 1, 0,  //
                   0, 0, 0, 0, 0, 0, 0, 0},
      strategy_9x9{0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                   0, 0, 1, 1, 1, 1, 1, 0, 0,  //
                   0, 0, 1, 1, 1, 1, 1, 0, 0,  //
                   0, 0, 1, 2, 2, 2, 1, 0, 0,  //
                   0, 0, 1, 2, 2, 2, 1, 0, 0,  //
                   0, 0, 1, 2, 2, 2, 1, 0, 0,  //
                   0, 0, 1, 1, 1, 1, 1, 0, 0,  //
                   0, 0, 1, 1, 1, 1, 1, 0, 0,  //
                   0, 0, 0, 0, 0, 0, 0, 0, 0} {}

// The pointer leads into this object, so it is good only as long as the AI lives; StartGame copies
// the table and leaves the original unmarked for later rounds.
const std::vector<std::int32_t>* AI::StrategyFor(int side) const {
    switch (side) {
        case 3:
            return &strategy_3x3;
        case 4:
            return &strategy_4x4;
        case 5:
            return &strategy_5x5;
        case 6:
            return &strategy_6x6;
        case 7:
            return &strategy_7x7;
        case 8:
            return &strategy_8x8;
        case 9:
            return &strategy_9x9;
        default:
            return nullptr;
    }
}

void AI::StartGame(const DataLevel& level, Define::Pieces aiPiece) {
    myPiece = aiPiece;
    opponentPiece = OtherSide(aiPiece);
    linkNum = level.LinkNum;
    rowNum = level.RowNum;
    history.clear();
    if (const std::vector<std::int32_t>* table = StrategyFor(rowNum)) {
        scoreBoard = *table;
    } else if (rowNum >= 1 && rowNum <= DataBoard::kMaxRowNum) {
        // No table for this side: every cell starts level and the analysis alone decides.
        scoreBoard.assign(std::size_t(rowNum * rowNum), 0);
    } else {
        // With no cells, GetAIStep answers -1 and GetScore answers kOffBoardScore for whatever
        // cell is asked.
        scoreBoard.clear();
    }
}

void AI::ThinkingLastStep() {
    const DataBoard* board = DataBoard::Instance();
    if (!board) return;
    // Everything the turn changes (analysis, choice, the move) can be taken back to here.
    history.push_back({board->stepNum(), scoreBoard});
    const int lastCell = board->lastCell();
    if (lastCell == -1) return;  // the computer opens: the table alone decides

    const std::shared_ptr<DataLevel> level = GameContrl::PresentLevel();
    const bool easy = level && level->Grade() == Define::LevelGrade::easy;

    if (IsOnScoreBoard(lastCell)) scoreBoard[std::size_t(lastCell)] = kTakenScore;
    // Depth 1 leaves out the kNearRunScore pass. For a repeatable game the draws must keep their
    // number and order: depth, then the easy grade's extra draw, then the pick in GetAIStep.
    const int depth = eng::random::Range(1, 2);
    bool allCell = false;
    if (easy) allCell = eng::random::Range(0, 1) == 1;
    AnalyzeLastStep(lastCell, depth, allCell);
}

// The passes run from weakest to strongest because a hit overwrites the score: with the win pass
// first, a block on the same cell would turn 100 into 50. With linkNum 5 the goals are 3, 4 and 5,
// the trial piece included. A cell hit by the first two passes but not the third goes 25, 50, 51.
void AI::AnalyzeLastStep(int cell, int depth, bool allCell) {
    const DataBoard* board = DataBoard::Instance();
    if (!board) return;
    board->CopyAvailableCellAround(cell, aroundCells);
    board->CopyAllAvailableCell(emptyCells);
    const std::vector<int>& opponentCells = allCell ? emptyCells : aroundCells;
    if (depth > 1) AnalyzeTheCells(opponentCells, opponentPiece, linkNum - 2, kNearRunScore);
    AnalyzeTheCells(opponentCells, opponentPiece, linkNum - 1, kBlockScore);
    AnalyzeTheCells(emptyCells, myPiece, linkNum, kWinScore);
}

void AI::AnalyzeTheCells(const std::vector<int>& cellAround, Define::Pieces target, int goalNum,
                         std::int32_t plusScore) {
    const DataBoard* board = DataBoard::Instance();
    if (!board) return;
    // Each cell is judged on the live board with only its own trial piece added: the piece is
    // taken off again before the next cell, which is the same as a fresh copy per cell.
    board->CopyChessBoard(trialBoard);
    for (int c : cellAround) {
        if (!IsOnScoreBoard(c) || !board->IsCellInBoard(c)) continue;
        // The gain stays even without a hit. The win pass gives it to all the empty cells alike,
        // so it is the opponent passes over the nearby cells that tilt later choices towards the
        // fight.
        scoreBoard[std::size_t(c)] += 1;
        const Define::Pieces before = trialBoard[std::size_t(c)];
        trialBoard[std::size_t(c)] = target;
        if (board->CanCompleteLine(trialBoard, target, c, goalNum))
            scoreBoard[std::size_t(c)] = plusScore;
        trialBoard[std::size_t(c)] = before;
    }
}

// A strictly better score restarts the list and an equal one joins it: scores 0, 1, -1, 1 give the
// list {0}, then {1}, then {1, 3}, and the draw is between cells 1 and 3.
int AI::GetAIStep() {
    std::int32_t best = kTakenScore;
    bestCells.clear();
    for (int i = 0; i < int(scoreBoard.size()); ++i) {
        const std::int32_t s = scoreBoard[std::size_t(i)];
        if (s > best) {
            bestCells.clear();
            bestCells.push_back(i);
            best = s;
        } else if (s == best) {
            bestCells.push_back(i);
        }
    }
    // Reached only with an empty score board, since taken cells tie with the starting best and are
    // listed too.
    if (bestCells.empty()) return -1;
    const int pick = bestCells[std::size_t(eng::random::Range(0, int(bestCells.size()) - 1))];
    scoreBoard[std::size_t(pick)] = kTakenScore;
    return pick;
}

// Marking a cell twice changes nothing, so this can follow GetAIStep, which has already marked its
// own pick.
void AI::AIPlayMove(int cell) {
    if (IsOnScoreBoard(cell)) scoreBoard[std::size_t(cell)] = kTakenScore;
}

int AI::GetScore(int cell) const {
    return IsOnScoreBoard(cell) ? scoreBoard[std::size_t(cell)] : kOffBoardScore;
}

// Snapshots are in order of move count, so the first match is the earliest turn to undo. With
// snapshots at 1, 3 and 5 moves, going back to 3 restores the second and drops the last two,
// leaving the one at 1.
void AI::TakeBackTo(int stepNum) {
    // The first turn begun at or after that many moves changed nothing before it.
    auto first = std::find_if(history.begin(), history.end(),
                              [stepNum](const Snapshot& s) { return s.stepNum >= stepNum; });
    if (first == history.end()) return;
    scoreBoard = std::move(first->scores);
    history.erase(first, history.end());
}

bool AI::IsOnScoreBoard(int cell) const {
    return cell >= 0 && std::size_t(cell) < scoreBoard.size();
}
