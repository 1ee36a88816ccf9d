#pragma once
// The running tally of a series of rounds on one screen: the last round's winner and result,
// and the rounds each side has won. A win of O on a built-in level counts on that level and,
// once it has been won often enough, unlocks the next level in the catalogue.
#include <cstdint>
#include <string>

#include "rules/Define.h"

class DataGameResult {
  public:
    std::int32_t playerOWins = 0;
    std::int32_t playerXWins = 0;
    Define::Pieces winSide = Define::Pieces::empty;
    Define::GameResult gameResult = Define::GameResult::draw;
    // The level the last round's win opened, or 0 when it opened none (a level already open,
    // a loss, a draw, a custom game).
    std::int32_t openedLevel = 0;

    // Tallies the round that `side` won (empty for a draw). A win of O when the present level is
    // a built-in one raises its WinTimes, saves the catalogue, and at or past the level's
    // unlockWinTimes unlocks the next level (logging its id).
    void SetGameResult(Define::Pieces side);
    // The score as the screens show it: O's wins, " : ", X's wins ("1 : 2").
    std::string ScoreText() const;

  private:
    void CountWinOnPresentLevel();
};
