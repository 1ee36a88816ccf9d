#pragma once
// One game to be played: board side, line length, computer grade, mode, lock and win count.
// Built-in levels are owned by the level catalogue and shared (std::shared_ptr) with whoever
// plays them, so a raised WinTimes is the catalogue's own.
#include <cstdint>
#include <string>

#include "rules/Define.h"

class DataLevel {
  public:
    std::int32_t ID = 0;
    bool Lock = true;
    std::int32_t RowNum = 3;
    std::int32_t LinkNum = 3;
    std::int32_t WinTimes = 0;
    std::int32_t unlockWinTimes = 0;

    // The general default: level 0, locked, 3x3, line 3, easy, against the computer.
    DataLevel() = default;
    // A custom game against the computer.
    DataLevel(std::int32_t rowNum, std::int32_t linkNum, Define::LevelGrade grade);
    // A custom game for two people (reports easy, though no computer plays).
    DataLevel(std::int32_t rowNum, std::int32_t linkNum);
    // A built-in level: locked, unlocking the next one at 3 wins.
    DataLevel(std::int32_t id, std::int32_t rowNum, std::int32_t linkNum, Define::LevelGrade grade,
              Define::GameMode mode);

    Define::LevelGrade Grade() const { return grade_; }
    Define::GameMode GameMode() const { return gameMode_; }

    // "Level id = <ID>, GameMode = <mode name>".
    std::string ToString() const;
    // True for a custom game, which belongs to no catalogue entry.
    bool IsInfiniteMode() const { return ID == 0; }

  private:
    // The save store restores Grade and GameMode of records read back from storage.
    friend struct DataLevelAccess;

    Define::LevelGrade grade_ = Define::LevelGrade::easy;
    Define::GameMode gameMode_ = Define::GameMode::PtoAI;
};
