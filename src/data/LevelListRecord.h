#pragma once
// The level list's saved form: an array with one object per level, in list order, members ID,
// Lock, RowNum, LinkNum, WinTimes, unlockWinTimes, Grade, GameMode.
//
// Reading refuses a list that is not a non-empty array of objects, and any level the game could
// not play: RowNum outside 3 to 9, LinkNum outside 3 to the smaller of RowNum and 5, a Grade or
// GameMode that names no value, a WinTimes or unlockWinTimes below 0. (Whether the list is one
// the catalogue can use, its IDs in order, is the catalogue's check.)
#include <memory>
#include <vector>

#include "data/RecordCodec.h"
#include "rules/DataLevel.h"

template <>
struct RecordCodec<std::vector<std::shared_ptr<DataLevel>>> {
    static nlohmann::ordered_json ToJson(const std::vector<std::shared_ptr<DataLevel>>& levels);
    static bool FromJson(const nlohmann::ordered_json& json,
                         std::vector<std::shared_ptr<DataLevel>>& levels, std::string& why);

    // One level's object, and the reading of one (the rules above).
    static nlohmann::ordered_json LevelToJson(const DataLevel& level);
    static bool LevelFromJson(const nlohmann::ordered_json& json, DataLevel& level,
                              std::string& why);
};
