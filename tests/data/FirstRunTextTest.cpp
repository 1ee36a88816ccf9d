// The three records as the first run stores them, byte for byte, and read back by a JSON reader
// that is not the one the game writes with.
#include <gtest/gtest.h>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "support/DataTestSupport.h"

namespace {

// Pins the stored format: each test starts the services without earlier records and examines the
// text they leave under their keys. Whole-text comparisons catch a change in member order, spacing
// or number form that a JSON reader would not notice, while reads by path show that another parser
// finds the same values. Instance() has to run before Stored(), since creating a service is what
// writes its first record.
const std::string kFirstRunLevels =
    "[{\"ID\":1,\"Lock\":false,\"RowNum\":3,\"LinkNum\":3,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":1,\"GameMode\":2},"
    "{\"ID\":2,\"Lock\":true,\"RowNum\":5,\"LinkNum\":4,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":1,\"GameMode\":2},"
    "{\"ID\":3,\"Lock\":true,\"RowNum\":6,\"LinkNum\":4,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":1,\"GameMode\":2},"
    "{\"ID\":4,\"Lock\":true,\"RowNum\":7,\"LinkNum\":4,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":1,\"GameMode\":2},"
    "{\"ID\":5,\"Lock\":true,\"RowNum\":3,\"LinkNum\":3,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":2,\"GameMode\":2},"
    "{\"ID\":6,\"Lock\":true,\"RowNum\":5,\"LinkNum\":4,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":2,\"GameMode\":2},"
    "{\"ID\":7,\"Lock\":true,\"RowNum\":9,\"LinkNum\":5,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":2,\"GameMode\":2},"
    "{\"ID\":8,\"Lock\":true,\"RowNum\":5,\"LinkNum\":4,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":3,\"GameMode\":2},"
    "{\"ID\":9,\"Lock\":true,\"RowNum\":8,\"LinkNum\":5,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":3,\"GameMode\":2},"
    "{\"ID\":10,\"Lock\":true,\"RowNum\":7,\"LinkNum\":5,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":3,\"GameMode\":2},"
    "{\"ID\":11,\"Lock\":true,\"RowNum\":3,\"LinkNum\":3,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":3,\"GameMode\":2},"
    "{\"ID\":12,\"Lock\":true,\"RowNum\":4,\"LinkNum\":4,\"WinTimes\":0,\"unlockWinTimes\":3,"
    "\"Grade\":3,\"GameMode\":2}]";

class FirstRunTextTest : public DataTest {};

// Only the text left at the end counts here, so level one appears unlocked although the built-in
// table starts it locked.
TEST_F(FirstRunTextTest, LevelListIsStoredExactly) {
    ASSERT_NE(DataLevels::Instance(), nullptr);
    EXPECT_EQ(Stored("DataLevel"), kFirstRunLevels);
}

// Both services run over the same store, so this also shows that starting one leaves the other's
// record intact.
TEST_F(FirstRunTextTest, StatisticsAndSettingsAreStoredExactly) {
    ASSERT_NE(DataStats::Instance(), nullptr);
    ASSERT_NE(DataSetting::Instance(), nullptr);
    EXPECT_EQ(Stored("DataStatistics"), "{\"isRated\":false,\"playTimes\":0,\"winTimes\":0}");
    EXPECT_EQ(Stored("DataSettingSave"), "{\"music\":true,\"sound\":true}");
}

// Walks the recorded writes rather than the final contents, so a stray key fails even if a later
// step were to remove it.
TEST_F(FirstRunTextTest, NoOtherKeyIsWritten) {
    DataLevels::Instance();
    DataStats::Instance();
    DataSetting::Instance();
    for (const auto& [key, text] : store->writes)
        EXPECT_TRUE(key == "DataLevel" || key == "DataStatistics" || key == "DataSettingSave")
            << key;
}

// The table as a reader other than the game's own sees it.
TEST_F(FirstRunTextTest, LevelListReadsBackIndependently) {
    DataLevels::Instance();
    const std::string text = Stored("DataLevel");
    // Holds only the members that vary by level; the loop below checks Lock by position and the
    // rest as constants.
    struct Row {
        int id, rowNum, linkNum, grade;
    };
    // Columns follow Row: {7, 9, 5, 2} is ID 7, RowNum 9, LinkNum 5, Grade 2. The same numbers
    // stand in kFirstRunLevels, so a deliberate change to a level has to be made in both places.
    const Row table[] = {{1, 3, 3, 1}, {2, 5, 4, 1},  {3, 6, 4, 1},  {4, 7, 4, 1},
                         {5, 3, 3, 2}, {6, 5, 4, 2},  {7, 9, 5, 2},  {8, 5, 4, 3},
                         {9, 8, 5, 3}, {10, 7, 5, 3}, {11, 3, 3, 3}, {12, 4, 4, 3}};
    // Index 12 would be a thirteenth entry, so this bounds the list from above; the loop shows
    // that the twelve before it exist.
    EXPECT_EQ(testdata::IndependentJson(text, "$[12]"), "");  // exactly twelve entries
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const Row& row = table[i];
        // For i = 6 the prefix is "$[6]." and the first path "$[6].ID", expected to give "7".
        // Answers are compared as text, so numbers go through std::to_string and booleans are
        // spelled out.
        const std::string at = "$[" + std::to_string(i) + "].";
        SCOPED_TRACE(at);
        EXPECT_EQ(testdata::IndependentJson(text, at + "ID"), std::to_string(row.id));
        EXPECT_EQ(testdata::IndependentJson(text, at + "Lock"), i == 0 ? "false" : "true");
        EXPECT_EQ(testdata::IndependentJson(text, at + "RowNum"), std::to_string(row.rowNum));
        EXPECT_EQ(testdata::IndependentJson(text, at + "LinkNum"), std::to_string(row.linkNum));
        EXPECT_EQ(testdata::IndependentJson(text, at + "WinTimes"), "0");
        EXPECT_EQ(testdata::IndependentJson(text, at + "unlockWinTimes"), "3");
        EXPECT_EQ(testdata::IndependentJson(text, at + "Grade"), std::to_string(row.grade));
        // The mode is stored as a number; 2 is the value DataLevelsTest sees as
        // Define::GameMode::PtoAI.
        EXPECT_EQ(testdata::IndependentJson(text, at + "GameMode"), "2");
    }
}

// Members are looked up by name, so unlike the exact comparison this does not depend on their
// order.
TEST_F(FirstRunTextTest, SmallRecordsReadBackIndependently) {
    DataStats::Instance();
    DataSetting::Instance();
    const std::string stats = Stored("DataStatistics");
    EXPECT_EQ(testdata::IndependentJson(stats, "$.isRated"), "false");
    EXPECT_EQ(testdata::IndependentJson(stats, "$.playTimes"), "0");
    EXPECT_EQ(testdata::IndependentJson(stats, "$.winTimes"), "0");
    const std::string settings = Stored("DataSettingSave");
    EXPECT_EQ(testdata::IndependentJson(settings, "$.music"), "true");
    EXPECT_EQ(testdata::IndependentJson(settings, "$.sound"), "true");
}

}  // namespace
