#pragma once
// The level catalogue: the twelve built-in levels with the player's progress on them (locks and
// win counts), kept in the save store under "DataLevel". Records are shared: every lookup hands
// out the catalogue's own record, so a raised WinTimes is the catalogue's change.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "data/LevelListRecord.h"
#include "rules/DataLevel.h"

class DataLevels : public Singleton<DataLevels> {
  public:
    using LevelList = std::vector<std::shared_ptr<DataLevel>>;

    inline static const std::string keyData = "DataLevel";

    // The twelve built-in levels in id order, as fresh records (locked, no wins yet).
    static LevelList BuiltInLevels();
    // Whether a stored list can be the catalogue: entry i (from 0) must be the level with ID
    // i + 1, so level 1 is there, every ID is within the list's range and an ID's successor
    // never overflows. False with `why` set otherwise.
    static bool UsableList(const LevelList& list, std::string& why);
    // The ID after `id`: id + 1, or 1 (the first level, as GetLevel answers past the end) where
    // that would leave the range of IDs.
    static std::int32_t NextId(std::int32_t id);

    // The catalogue list itself.
    const LevelList& GetLevelList() const { return levels; }
    // The entry at position id - 1; the first entry for an id past the end or below 1.
    std::shared_ptr<DataLevel> GetLevel(int id) const;
    // Sets Lock of the first entry whose ID is `id` and saves the list; does nothing (and saves
    // nothing) when no entry has that id.
    void SetLevelLock(int id, bool islock);
    // Remembers `id` as the level opened last, for the level list to mark the next time it is
    // shown (for the run only; nothing of it is stored).
    void MarkNewlyOpened(int id) { newlyOpened_ = id; }
    // The level opened last and not marked yet, or 0; taking it clears it.
    int TakeNewlyOpened() { return std::exchange(newlyOpened_, 0); }
    // Stores the list now. The tally calls it after raising a level's WinTimes, so a win is
    // never lost when the game ends before the next unlock.
    void SaveProgress();

  protected:
    void OnCreate() override;

  private:
    void Save();

    LevelList levels;
    int newlyOpened_ = 0;
};
