#pragma once
// The computer opponent's move selection. A score board holds one integer per cell: it starts as
// a positional table that favours the centre, and at each computer turn the cells around the
// opponent's last move are analysed with the board's threat finder, raising blocking and winning
// cells. The move is a random pick among the cells of highest score.
//
// Calling order within a round: StartGame; then per computer turn ThinkingLastStep, GetAIStep
// (the answer is played on the board), AIPlayMove with the same cell.
#include <cstdint>
#include <vector>

#include "rules/DataLevel.h"
#include "rules/Define.h"

class AI {
  public:
    // Builds the seven positional tables, for board sides 3 to 9.
    AI();

    // Starts a round: takes the sides, line length and board side from `level` and copies the
    // positional table for that side into the score board (zeros for a side with no table).
    void StartGame(const DataLevel& level, Define::Pieces aiPiece);
    // Marks the opponent's last move taken and analyses around it, with a random depth and, at
    // the easy grade, a random choice of scanning every empty cell. Does nothing on an opening.
    void ThinkingLastStep();
    // Scores the cells near `cell`: with depth 2 the opponent's runs of linkNum - 2, then the
    // opponent's runs of linkNum - 1 (over every empty cell when `allCell`), then the computer's
    // own winning cells over every empty cell.
    void AnalyzeLastStep(int cell, int depth, bool allCell);
    // Picks a random cell among those of highest score, marks it taken and returns it; -1 when
    // the score board is empty.
    int GetAIStep();
    // Marks `cell` taken after it has been played on the board; a cell off the score board is
    // ignored.
    void AIPlayMove(int cell);
    // The score of `cell`, or -2 when it is off the score board.
    int GetScore(int cell) const;
    // Returns the score board to what it was when the board had `stepNum` moves (and the
    // computer had not yet thought about a position with that many), for moves taken back.
    // Nothing changes when the computer has not analysed since.
    void TakeBackTo(int stepNum);
    // The whole score board, in cell index order.
    const std::vector<std::int32_t>& ScoreBoard() const { return scoreBoard; }

    // The positional table for a board of `side`, or nullptr when there is none.
    const std::vector<std::int32_t>* StrategyFor(int side) const;

  private:
    // One analysis pass: every listed cell gains 1 and is set to `plusScore` when `target` on it
    // gives `target` a run of `goalNum` on one of its lines.
    void AnalyzeTheCells(const std::vector<int>& cellAround, Define::Pieces target, int goalNum,
                         std::int32_t plusScore);
    bool IsOnScoreBoard(int cell) const;

    std::vector<std::int32_t> strategy_3x3;
    std::vector<std::int32_t> strategy_4x4;
    std::vector<std::int32_t> strategy_5x5;
    std::vector<std::int32_t> strategy_6x6;
    std::vector<std::int32_t> strategy_7x7;
    std::vector<std::int32_t> strategy_8x8;
    std::vector<std::int32_t> strategy_9x9;
    std::vector<std::int32_t> scoreBoard;
    // The score board as it was at the start of each of the computer's turns, with the number
    // of moves on the board then, oldest first; StartGame clears it.
    struct Snapshot {
        int stepNum;
        std::vector<std::int32_t> scores;
    };
    std::vector<Snapshot> history;
    Define::Pieces myPiece = Define::Pieces::X;
    Define::Pieces opponentPiece = Define::Pieces::O;
    std::int32_t rowNum = 0;
    std::int32_t linkNum = 0;

    // Scratch lists reused from turn to turn so an analysis allocates only when a board grows.
    std::vector<Define::Pieces> trialBoard;
    std::vector<int> bestCells;
    std::vector<int> aroundCells;
    std::vector<int> emptyCells;
};
