// The level catalogue: first run, repair of a locked first entry, lookups and the unlock.
#include <gtest/gtest.h>

#include "data/DataLevels.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

// Drives the level service over a store that records its writes, checking both the records in
// memory and the JSON text that reaches the store. Tests needing earlier progress put it under
// "DataLevel" before the first Instance() call, because that call loads, repairs or creates the
// list. ForgetWrites then resets the counts, so that later ones cover only the step under test.
class DataLevelsTest : public DataTest {};

// Two separate calls must give different pointers at each position, so changing a record of one
// list cannot alter the other. Level one is locked here too: its unlock comes from the service's
// first run, not from the table.
TEST_F(DataLevelsTest, BuiltInLevelsAreFreshLockedRecords) {
    auto a = DataLevels::BuiltInLevels();
    auto b = DataLevels::BuiltInLevels();
    ASSERT_EQ(a.size(), 12u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NE(a[i], b[i]);
        EXPECT_EQ(a[i]->ID, int(i) + 1);
        EXPECT_TRUE(a[i]->Lock);
        EXPECT_EQ(a[i]->WinTimes, 0);
        EXPECT_EQ(a[i]->unlockWinTimes, 3);
        EXPECT_EQ(a[i]->GameMode(), Define::GameMode::PtoAI);
    }
}

// The write count pins the whole start-up sequence, so adding or merging a save there fails this
// test even if the final text stays the same.
TEST_F(DataLevelsTest, FirstRunSavesThreeTimesAndUnlocksOnlyLevelOne) {
    DataLevels* levels = DataLevels::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(WritesOf("DataLevel"), 3);
    EXPECT_TRUE(scene.FindRoot("(singleton) DataLevels"));
    EXPECT_FALSE(levels->GetLevel(1)->Lock);
    for (int id = 2; id <= 12; ++id)
        EXPECT_TRUE(levels->GetLevel(id)->Lock) << id;
    EXPECT_EQ(levels->GetLevelList().size(), 12u);
}

// The stored list has two entries and an unlocked level two without wins, both unlike the built-in
// table, so a list that was topped up or locked again would show.
TEST_F(DataLevelsTest, LaterRunUsesTheStoredListUnchanged) {
    Store(
        "DataLevel",
        R"([{"ID":1,"Lock":false,"RowNum":3,"LinkNum":3,"WinTimes":2,"unlockWinTimes":3,"Grade":1,"GameMode":2},)"
        R"({"ID":2,"Lock":false,"RowNum":5,"LinkNum":4,"WinTimes":0,"unlockWinTimes":3,"Grade":1,"GameMode":2}])");
    ForgetWrites();
    DataLevels* levels = DataLevels::Instance();
    EXPECT_EQ(store->writes.size(), 0u);
    ASSERT_EQ(levels->GetLevelList().size(), 2u);
    EXPECT_EQ(levels->GetLevel(1)->WinTimes, 2);
    EXPECT_FALSE(levels->GetLevel(2)->Lock);
}

TEST_F(DataLevelsTest, LockedFirstEntryIsRepairedAndSaved) {
    Store(
        "DataLevel",
        R"([{"ID":1,"Lock":true,"RowNum":3,"LinkNum":3,"WinTimes":0,"unlockWinTimes":3,"Grade":1,"GameMode":2},)"
        R"({"ID":2,"Lock":true,"RowNum":5,"LinkNum":4,"WinTimes":0,"unlockWinTimes":3,"Grade":1,"GameMode":2}])");
    ForgetWrites();
    DataLevels* levels = DataLevels::Instance();
    EXPECT_FALSE(levels->GetLevel(1)->Lock);
    EXPECT_TRUE(levels->GetLevel(2)->Lock);
    EXPECT_EQ(WritesOf("DataLevel"), 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(Stored("DataLevel").rfind(R"([{"ID":1,"Lock":false,)", 0), 0u);
}

// An id maps to position id - 1, so 7 gives list[6]; an id past the end, zero or negative gives
// the first entry.
TEST_F(DataLevelsTest, GetLevelByPositionWithFirstLevelOutsideTheList) {
    DataLevels* levels = DataLevels::Instance();
    const auto& list = levels->GetLevelList();
    struct Case {
        int id;
        int expectedId;
    };
    for (const Case& c : {Case{1, 1}, Case{7, 7}, Case{12, 12}, Case{13, 1}, Case{99, 1},
                          Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.id);
        const auto level = levels->GetLevel(c.id);
        EXPECT_EQ(level->ID, c.expectedId);
        EXPECT_EQ(level, list[std::size_t(c.expectedId) - 1]);  // the list's own record
    }
}

TEST_F(DataLevelsTest, SetLevelLockSavesWhenFound) {
    DataLevels* levels = DataLevels::Instance();
    ForgetWrites();
    levels->SetLevelLock(5, false);
    EXPECT_FALSE(levels->GetLevel(5)->Lock);
    EXPECT_EQ(WritesOf("DataLevel"), 1);
    EXPECT_EQ(store->saves, 1);
    EXPECT_NE(Stored("DataLevel").find(R"({"ID":5,"Lock":false,)"), std::string::npos);
    levels->SetLevelLock(5, true);
    EXPECT_TRUE(levels->GetLevel(5)->Lock);
    EXPECT_NE(Stored("DataLevel").find(R"({"ID":5,"Lock":true,)"), std::string::npos);
}

// Unlike GetLevel, an unknown id does not fall back to level one. That level is already unlocked,
// so a fallback would show only through the write counts.
TEST_F(DataLevelsTest, SetLevelLockOfUnknownIdChangesAndWritesNothing) {
    DataLevels* levels = DataLevels::Instance();
    const std::string before = Stored("DataLevel");
    ForgetWrites();
    levels->SetLevelLock(99, false);
    levels->SetLevelLock(0, false);
    EXPECT_EQ(store->writes.size(), 0u);
    EXPECT_EQ(store->saves, 0);
    EXPECT_EQ(Stored("DataLevel"), before);
    for (int id = 2; id <= 12; ++id)
        EXPECT_TRUE(levels->GetLevel(id)->Lock) << id;
}

// Two wins are below the three in unlockWinTimes, and the expected text still has the level
// locked.
TEST_F(DataLevelsTest, SaveProgressStoresAChangedWinCount) {
    DataLevels* levels = DataLevels::Instance();
    levels->GetLevel(3)->WinTimes = 2;
    levels->SaveProgress();
    EXPECT_NE(
        Stored("DataLevel").find(R"({"ID":3,"Lock":true,"RowNum":6,"LinkNum":4,"WinTimes":2,)"),
        std::string::npos);
}

}  // namespace
