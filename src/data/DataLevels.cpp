/*
 * Owns the level records for the run: they are loaded through GameSaveData at creation, or built
 * from the table and stored when nothing usable comes back. Position and ID are tied together, ID
 * n sitting at index n - 1, and GetLevel relies on this instead of searching. One key holds the
 * whole list, so a change to any single record reaches the store only when the full list is saved
 * again.
 */
#include "data/DataLevels.h"

#include <limits>

#include "data/GameSaveData.h"
#include "data/LevelListRecord.h"

namespace {

struct BuiltIn {
    int id;
    int rowNum;
    int linkNum;
    Define::LevelGrade grade;
};

// Board side, line length and computer grade of each built-in level, in id order.
constexpr BuiltIn kBuiltInTable[] = {
    {1, 3, 3, Define::LevelGrade::easy},   {2, 5, 4, Define::LevelGrade::easy},
    {3, 6, 4, Define::LevelGrade::easy},   {4, 7, 4, Define::LevelGrade::easy},
    {5, 3, 3, Define::LevelGrade::medium}, {6, 5, 4, Define::LevelGrade::medium},
    {7, 9, 5, Define::LevelGrade::medium}, {8, 5, 4, Define::LevelGrade::hard},
    {9, 8, 5, Define::LevelGrade::hard},   {10, 7, 5, Define::LevelGrade::hard},
    {11, 3, 3, Define::LevelGrade::hard},  {12, 4, 4, Define::LevelGrade::hard},
};

}  // namespace

DataLevels::LevelList DataLevels::BuiltInLevels() {
    LevelList list;
    list.reserve(std::size(kBuiltInTable));
    for (const BuiltIn& entry : kBuiltInTable)
        list.push_back(std::make_shared<DataLevel>(entry.id, entry.rowNum, entry.linkNum,
                                                   entry.grade, Define::GameMode::PtoAI));
    return list;
}

// Load runs this as its last check, so a list refused here is set aside as unreadable and OnCreate
// falls back to the built-in levels. IDs 1, 2, 4 fail at i = 2, where the entry has ID 4 and 3 is
// required.
bool DataLevels::UsableList(const LevelList& list, std::string& why) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->ID == std::int32_t(i + 1)) continue;
        why = "entry " + std::to_string(i) + " of the level list has ID " +
              std::to_string(list[i]->ID) + ", not " + std::to_string(i + 1);
        return false;
    }
    return true;
}

std::int32_t DataLevels::NextId(std::int32_t id) {
    return id < std::numeric_limits<std::int32_t>::max() ? id + 1 : 1;
}

void DataLevels::OnCreate() {
    GameSaveData* store = GameSaveData::Instance();
    std::shared_ptr<LevelList> stored =
        store ? store->Load<LevelList>(keyData, &UsableList) : nullptr;
    if (stored) {
        levels = std::move(*stored);
    } else {
        levels = BuiltInLevels();
        Save();
    }
    // Applies to both paths above: built-in records start locked, and a stored list may also hold
    // a locked first level.
    if (levels.front()->Lock) {
        SetLevelLock(1, false);
        Save();
    }
}

std::shared_ptr<DataLevel> DataLevels::GetLevel(int id) const {
    // Testing for ids below 1 keeps 0 from reaching the subtraction, where it would wrap to a huge
    // index.
    if (id < 1 || std::size_t(id) > levels.size()) return levels.front();
    return levels[std::size_t(id) - 1];
}

void DataLevels::SetLevelLock(int id, bool islock) {
    for (const auto& level : levels) {
        if (level->ID != id) continue;
        level->Lock = islock;
        Save();
        return;
    }
}

void DataLevels::SaveProgress() {
    Save();
}

void DataLevels::Save() {
    if (GameSaveData* store = GameSaveData::Instance()) store->Save(keyData, levels);
}
