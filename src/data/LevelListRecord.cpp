/*
 * Converts the level list to and from its JSON array and refuses levels that could not be played.
 * Writing goes from ToJson to LevelToJson once per level. Reading goes from FromJson to
 * LevelFromJson, which takes the members through RecordJson, then checks the two enumerations and
 * last the ranges. The first failure ends the reading, and its reason travels up through `why`,
 * with FromJson adding the index of the entry.
 */
#include "data/LevelListRecord.h"

#include <algorithm>

#include "data/DataLevelAccess.h"
#include "data/RecordJson.h"

using LevelListCodec = RecordCodec<std::vector<std::shared_ptr<DataLevel>>>;

namespace {

constexpr int kMinRowNum = 3;
constexpr int kMaxRowNum = 9;
constexpr int kMinLinkNum = 3;
constexpr int kMaxLinkNum = 5;

// A range test, so it relies on the grades from easy to hard having consecutive numbers.
bool IsGrade(std::int32_t value) {
    return value >= std::int32_t(Define::LevelGrade::easy) &&
           value <= std::int32_t(Define::LevelGrade::hard);
}

bool IsGameMode(std::int32_t value) {
    return value == std::int32_t(Define::GameMode::PtoP) ||
           value == std::int32_t(Define::GameMode::PtoAI);
}

// Why the level cannot be played, or the empty text when it can.
std::string Unplayable(const DataLevel& level) {
    if (level.WinTimes < 0) return "WinTimes is " + std::to_string(level.WinTimes) + ", below 0";
    if (level.unlockWinTimes < 0)
        return "unlockWinTimes is " + std::to_string(level.unlockWinTimes) + ", below 0";
    if (level.RowNum < kMinRowNum || level.RowNum > kMaxRowNum)
        return "RowNum is " + std::to_string(level.RowNum) + ", outside 3 to 9";
    // LinkNum's upper limit follows RowNum: 4 for a RowNum of 4, but 5 for a RowNum of 9. RowNum
    // has passed its own check by now, so the limit is at least 3 and the range is never empty.
    const int longest = std::min(level.RowNum, kMaxLinkNum);
    if (level.LinkNum < kMinLinkNum || level.LinkNum > longest)
        return "LinkNum is " + std::to_string(level.LinkNum) + ", outside 3 to " +
               std::to_string(longest);
    return {};
}

}  // namespace

nlohmann::ordered_json LevelListCodec::LevelToJson(const DataLevel& level) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // An ordered_json keeps insertion order, so the order of these lines is the order of the
    // members in the saved text.
    json["ID"] = level.ID;
    json["Lock"] = level.Lock;
    json["RowNum"] = level.RowNum;
    json["LinkNum"] = level.LinkNum;
    json["WinTimes"] = level.WinTimes;
    json["unlockWinTimes"] = level.unlockWinTimes;
    json["Grade"] = std::int32_t(level.Grade());
    json["GameMode"] = std::int32_t(level.GameMode());
    return json;
}

nlohmann::ordered_json LevelListCodec::ToJson(
    const std::vector<std::shared_ptr<DataLevel>>& levels) {
    // Starting from array() makes an empty list come out as [] and not as null, though FromJson
    // refuses both. Each pointer in the list must be set, since it is dereferenced as it is.
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const auto& level : levels)
        json.push_back(LevelToJson(*level));
    return json;
}

bool LevelListCodec::LevelFromJson(const nlohmann::ordered_json& json, DataLevel& level,
                                   std::string& why) {
    // Without this check an entry such as 5 would pass for a level with every member missing,
    // because find on a non-object finds nothing and the readers accept an absent member.
    if (!json.is_object()) {
        why = "it is not an object";
        return false;
    }
    // Seeded from the level, so an absent Grade or GameMode keeps its present value and still goes
    // through the checks below.
    std::int32_t grade = std::int32_t(level.Grade());
    std::int32_t mode = std::int32_t(level.GameMode());
    // The && chain stops at the first bad member, so `why` names that one; the members before it
    // are already written to `level`.
    const bool typed = RecordJson::ReadInt(json, "ID", level.ID, why) &&
                       RecordJson::ReadBool(json, "Lock", level.Lock, why) &&
                       RecordJson::ReadInt(json, "RowNum", level.RowNum, why) &&
                       RecordJson::ReadInt(json, "LinkNum", level.LinkNum, why) &&
                       RecordJson::ReadInt(json, "WinTimes", level.WinTimes, why) &&
                       RecordJson::ReadInt(json, "unlockWinTimes", level.unlockWinTimes, why) &&
                       RecordJson::ReadInt(json, "Grade", grade, why) &&
                       RecordJson::ReadInt(json, "GameMode", mode, why);
    if (!typed) return false;
    if (!IsGrade(grade)) {
        why = "Grade is " + std::to_string(grade) + ", not 1, 2 or 3";
        return false;
    }
    if (!IsGameMode(mode)) {
        why = "GameMode is " + std::to_string(mode) + ", not 1 or 2";
        return false;
    }
    DataLevelAccess::SetGrade(level, Define::LevelGrade(grade));
    DataLevelAccess::SetGameMode(level, Define::GameMode(mode));
    // Checked on the finished level, because LinkNum is judged against RowNum and either may come
    // from the JSON or from the defaults. An empty text means playable, so success also clears
    // `why`.
    why = Unplayable(level);
    return why.empty();
}

bool LevelListCodec::FromJson(const nlohmann::ordered_json& json,
                              std::vector<std::shared_ptr<DataLevel>>& levels, std::string& why) {
    if (!json.is_array()) {
        why = "the level list is not an array";
        return false;
    }
    if (json.empty()) {
        why = "the level list is empty";
        return false;
    }
    // Cleared only once the outer shape is accepted. A bad entry further on leaves the entries
    // before it in `levels`, so the list counts only after a true result.
    levels.clear();
    levels.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto level = std::make_shared<DataLevel>();
        if (!LevelFromJson(json[i], *level, why)) {
            // Indexes start at 0: a bad third level gives "entry 2 of the level list: Grade is 7,
            // not 1, 2 or 3".
            why = "entry " + std::to_string(i) + " of the level list: " + why;
            return false;
        }
        levels.push_back(std::move(level));
    }
    return true;
}
