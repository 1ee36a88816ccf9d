#pragma once
// Restores the grade and mode of a level record read back from storage; the record keeps them
// read-only for everyone else.
#include "rules/DataLevel.h"

struct DataLevelAccess {
    static void SetGrade(DataLevel& level, Define::LevelGrade grade) { level.grade_ = grade; }
    static void SetGameMode(DataLevel& level, Define::GameMode mode) { level.gameMode_ = mode; }
};
