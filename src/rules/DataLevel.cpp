/*
 * Fills in the three non-default kinds of level; whatever a constructor leaves out keeps the
 * default written beside the member in the class.
 */
#include "rules/DataLevel.h"

DataLevel::DataLevel(std::int32_t rowNum, std::int32_t linkNum, Define::LevelGrade grade)
    : Lock(false), RowNum(rowNum), LinkNum(linkNum), grade_(grade) {}

// ID stays 0, so IsInfiniteMode() is true, and unlockWinTimes stays 0.
DataLevel::DataLevel(std::int32_t rowNum, std::int32_t linkNum)
    : Lock(false), RowNum(rowNum), LinkNum(linkNum), gameMode_(Define::GameMode::PtoP) {}

DataLevel::DataLevel(std::int32_t id, std::int32_t rowNum, std::int32_t linkNum,
                     Define::LevelGrade grade, Define::GameMode mode)
    : ID(id),
      Lock(true),
      RowNum(rowNum),
      LinkNum(linkNum),
      unlockWinTimes(3),
      grade_(grade),
      gameMode_(mode) {}

std::string DataLevel::ToString() const {
    return "Level id = " + std::to_string(ID) + ", GameMode = " + Name(gameMode_);
}
