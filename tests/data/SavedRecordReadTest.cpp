// Reading stored texts into records: only the members present are set, unknown names are
// ignored, the rest keep the parameterless constructor's values.
#include <gtest/gtest.h>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

using LevelList = DataLevels::LevelList;

class SavedRecordReadTest : public DataTest {
  protected:
    GameSaveData& saves() { return *GameSaveData::Instance(); }
};

TEST_F(SavedRecordReadTest, MissingOrEmptyTextLoadsNothing) {
    EXPECT_EQ(saves().Load<LevelList>("DataLevel"), nullptr);
    Store("DataSettingSave", "");
    EXPECT_EQ(saves().Load<DataSetting::DataSettingSave>("DataSettingSave"), nullptr);
    EXPECT_TRUE(Lines(eng::log::Level::error).empty());
}

TEST_F(SavedRecordReadTest, AbsentMembersKeepConstructorValues) {
    struct Case {
        const char* text;
        bool lock;
        int unlockWinTimes;
        Define::LevelGrade grade;
        Define::GameMode mode;
    };
    const Case cases[] = {
        // lacks unlockWinTimes
        {R"([{"ID":4,"Lock":false,"RowNum":7,"LinkNum":4,"WinTimes":1,"Grade":2,"GameMode":2}])",
         false, 0, Define::LevelGrade::medium, Define::GameMode::PtoAI},
        // lacks Lock
        {R"([{"ID":4,"RowNum":7,"LinkNum":4,"unlockWinTimes":3,"Grade":2,"GameMode":1}])", true, 3,
         Define::LevelGrade::medium, Define::GameMode::PtoP},
        // lacks Grade and GameMode
        {R"([{"ID":4,"Lock":false,"RowNum":7,"LinkNum":4}])", false, 0, Define::LevelGrade::easy,
         Define::GameMode::PtoAI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Store("DataLevel", c.text);
        auto list = saves().Load<LevelList>("DataLevel");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 1u);
        const DataLevel& level = *list->front();
        EXPECT_EQ(level.ID, 4);
        EXPECT_EQ(level.RowNum, 7);
        EXPECT_EQ(level.Lock, c.lock);
        EXPECT_EQ(level.unlockWinTimes, c.unlockWinTimes);
        EXPECT_EQ(level.Grade(), c.grade);
        EXPECT_EQ(level.GameMode(), c.mode);
    }
}

TEST_F(SavedRecordReadTest, EmptyObjectReadsAsParameterlessLevel) {
    Store("DataLevel", "[{}]");
    auto list = saves().Load<LevelList>("DataLevel");
    ASSERT_NE(list, nullptr);
    const DataLevel& level = *list->front();
    const DataLevel fresh;
    EXPECT_EQ(level.ID, fresh.ID);
    EXPECT_EQ(level.Lock, fresh.Lock);
    EXPECT_EQ(level.RowNum, fresh.RowNum);
    EXPECT_EQ(level.LinkNum, fresh.LinkNum);
    EXPECT_EQ(level.WinTimes, fresh.WinTimes);
    EXPECT_EQ(level.unlockWinTimes, fresh.unlockWinTimes);
    EXPECT_EQ(level.Grade(), fresh.Grade());
    EXPECT_EQ(level.GameMode(), fresh.GameMode());
}

TEST_F(SavedRecordReadTest, UnknownNamesAreIgnored) {
    Store("DataLevel",
          R"([{"ID":2,"Colour":"red","RowNum":5,"LinkNum":4,"extra":{"a":[1,2]},"lock":false}])");
    auto list = saves().Load<LevelList>("DataLevel");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->front()->ID, 2);
    EXPECT_TRUE(list->front()->Lock);  // "lock" is not "Lock": names match case and all
    Store("DataSettingSave", R"({"volume":7,"sound":false})");
    auto settings = saves().Load<DataSetting::DataSettingSave>("DataSettingSave");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->music);
    EXPECT_FALSE(settings->sound);
}

TEST_F(SavedRecordReadTest, ListIsReadInTextOrderWithGradeAndModeRestored) {
    Store("DataLevel", R"([{"ID":9,"RowNum":8,"LinkNum":5,"Grade":3,"GameMode":2},)"
                       R"({"ID":1,"RowNum":3,"LinkNum":3,"Grade":2,"GameMode":1}])");
    auto list = saves().Load<LevelList>("DataLevel");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->ID, 9);
    EXPECT_EQ((*list)[0]->Grade(), Define::LevelGrade::hard);
    EXPECT_EQ((*list)[0]->GameMode(), Define::GameMode::PtoAI);
    EXPECT_EQ((*list)[1]->ID, 1);
    EXPECT_EQ((*list)[1]->Grade(), Define::LevelGrade::medium);
    EXPECT_EQ((*list)[1]->GameMode(), Define::GameMode::PtoP);
}

TEST_F(SavedRecordReadTest, SavedListReloadsTheSame) {
    LevelList levels = DataLevels::BuiltInLevels();
    levels[3]->Lock = false;
    levels[3]->WinTimes = 5;
    ASSERT_TRUE(saves().Save("DataLevel", levels));
    auto reloaded = saves().Load<LevelList>("DataLevel");
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        const DataLevel& a = *levels[i];
        const DataLevel& b = *(*reloaded)[i];
        EXPECT_EQ(a.ID, b.ID);
        EXPECT_EQ(a.Lock, b.Lock);
        EXPECT_EQ(a.RowNum, b.RowNum);
        EXPECT_EQ(a.LinkNum, b.LinkNum);
        EXPECT_EQ(a.WinTimes, b.WinTimes);
        EXPECT_EQ(a.unlockWinTimes, b.unlockWinTimes);
        EXPECT_EQ(a.Grade(), b.Grade());
        EXPECT_EQ(a.GameMode(), b.GameMode());
    }
    EXPECT_NE(
        Stored("DataLevel").find(R"({"ID":4,"Lock":false,"RowNum":7,"LinkNum":4,"WinTimes":5,)"),
        std::string::npos);
}

TEST_F(SavedRecordReadTest, SecondSaveReplacesTheFirst) {
    DataSetting::DataSettingSave settings;
    settings.music = false;
    ASSERT_TRUE(saves().Save("DataSettingSave", settings));
    settings.sound = false;
    ASSERT_TRUE(saves().Save("DataSettingSave", settings));
    EXPECT_EQ(Stored("DataSettingSave"), R"({"music":false,"sound":false})");
    EXPECT_EQ(store->saves, 2);  // every save is flushed
}

TEST_F(SavedRecordReadTest, FailedSaveIsReportedAndRetriedByTheNextSave) {
    DataSetting::DataSettingSave settings;
    store->failSaves = true;
    EXPECT_FALSE(saves().Save("DataSettingSave", settings));
    EXPECT_FALSE(saves().Save("DataSettingSave", settings));
    const auto errors = Lines(eng::log::Level::error);
    ASSERT_EQ(errors.size(), 1u);  // the same failure again is not logged twice
    EXPECT_NE(errors[0].find("\"DataSettingSave\""), std::string::npos);
    EXPECT_NE(errors[0].find("disk full"), std::string::npos);
    store->failSaves = false;
    EXPECT_TRUE(saves().Save("DataSettingSave", settings));
    EXPECT_EQ(Stored("DataSettingSave"), R"({"music":true,"sound":true})");
}

}  // namespace
