// Another program holds the database (BEGIN EXCLUSIVE) as the game starts. The start does not
// wait for it; the game goes on with its records unread, keeps what it sets, and once the
// database is free reads it and saves: what was stored is kept (no unlock or count goes back)
// with the changes of the run added, and the notice of the lock no longer holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "data/GameSaveData.h"
#include "data/RecordJson.h"
#include "support/DataTestSupport.h"
#include "support/DatabaseHolder.h"

namespace {

using eng::PreferenceStore;
using Json = nlohmann::json;

const std::string kInUse = "Progress is not being saved: another program is using the save file";

std::string Query(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class LockedStore : public SceneTest {
  protected:
    // Progress made in earlier runs: levels 2 and 3 open, five wins on level 1, seven rounds
    // played, sound off.
    void StoreEarlierProgress() {
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        PreferenceStore::SetCurrent(std::move(opened.store));
        {
            eng::Scene earlier;
            DataLevels* levels = DataLevels::Instance();
            levels->GetLevel(1)->WinTimes = 5;
            levels->SetLevelLock(2, false);
            levels->SetLevelLock(3, false);
            for (int i = 0; i < 7; ++i)
                DataStats::Instance()->StartGame(*levels->GetLevel(1));
            DataSetting::Instance()->SetGameSound(false);
        }
        PreferenceStore::SetCurrent(nullptr);
    }
    // Opens the store as the game does, the merge installed.
    PreferenceStore& Install() {
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        message = opened.message;
        mode = opened.mode;
        opened.store->SetMerge(&RecordJson::MergeChanges);
        PreferenceStore::SetCurrent(std::move(opened.store));
        return PreferenceStore::Current();
    }
    ~LockedStore() override { PreferenceStore::SetCurrent(nullptr); }

    testdata::TempDir dir;
    std::filesystem::path file = dir / "prefs.sqlite3";
    std::string message;
    PreferenceStore::Mode mode = PreferenceStore::Mode::memoryOnly;
};

TEST_F(LockedStore, TheStartDoesNotWaitAndEverythingChangedMeanwhileIsSavedOnceItIsFree) {
    StoreEarlierProgress();
    const std::string storedLevels = Query(file, "DataLevel");
    DatabaseHolder holder(file);
    ASSERT_TRUE(holder.Held());

    PreferenceStore& store = Install();
    EXPECT_TRUE(holder.StillHolding()) << "the start waited for the other program";
    EXPECT_EQ(mode, PreferenceStore::Mode::persistent);
    EXPECT_NE(message.find("held by another program"), std::string::npos) << message;
    EXPECT_EQ(store.Notices(), std::vector<std::string>{kInUse});
    EXPECT_TRUE(store.NeedsRetry());

    eng::Scene run;
    // Nothing could be read: the run starts as a first run would, and plays on.
    DataLevels* levels = DataLevels::Instance();
    EXPECT_TRUE(levels->GetLevel(2)->Lock);
    DataSetting::Instance()->SetGameMusic(false);
    DataSetting::Instance()->SetGameSound(false);  // and on again: the player wants it on
    DataSetting::Instance()->SetGameSound(true);
    DataStats::Instance()->StartGame(*levels->GetLevel(1));
    DataStats::Instance()->StartGame(*levels->GetLevel(1));
    levels->GetLevel(1)->WinTimes = 3;  // three wins here, which open level 2 again
    levels->SetLevelLock(2, false);
    EXPECT_FALSE(store.Retry());
    EXPECT_EQ(Query(file, "DataSettingSave"), "") << "written while held";

    holder.Release();
    EXPECT_TRUE(store.Retry());
    EXPECT_FALSE(store.NeedsRetry());
    EXPECT_TRUE(store.IsWithdrawn(0));
    // The stored records with this run's changes: the switches, two more rounds, three more
    // wins; the earlier unlocks stay, winTimes is not raised.
    EXPECT_EQ(Query(file, "DataSettingSave"), R"({"music":false,"sound":true})");
    EXPECT_EQ(Query(file, "DataStatistics"), R"({"isRated":false,"playTimes":9,"winTimes":0})");
    const Json saved = Json::parse(Query(file, "DataLevel"));
    Json expected = Json::parse(storedLevels);
    expected[0]["WinTimes"] = 8;
    EXPECT_EQ(saved, expected);

    // Later changes go out the same way, each on top of what went out before: the switch the
    // run showed on and the player turned off and on again is on.
    DataSetting::Instance()->SetGameSound(false);
    EXPECT_EQ(Query(file, "DataSettingSave"), R"({"music":false,"sound":false})");
    DataSetting::Instance()->SetGameSound(true);
    EXPECT_EQ(Query(file, "DataSettingSave"), R"({"music":false,"sound":true})");
    levels->GetLevel(1)->WinTimes = 4;
    levels->SaveProgress();
    EXPECT_EQ(Json::parse(Query(file, "DataLevel"))[0]["WinTimes"], 9);
    // The run itself goes on with what it holds.
    EXPECT_EQ(store.GetString("DataSettingSave"), R"({"music":false,"sound":true})");
}

TEST_F(LockedStore, AFirstRunOnALockedFileSavesItsRecordsAsTheyAre) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    DatabaseHolder holder(file);
    ASSERT_TRUE(holder.Held());
    PreferenceStore& store = Install();
    eng::Scene run;
    DataSetting::Instance()->SetGameMusic(false);
    holder.Release();
    EXPECT_TRUE(store.Retry());
    EXPECT_EQ(Query(file, "DataSettingSave"), R"({"music":false,"sound":true})");
}

// The last save of the run waits longer for the holder, and then takes everything along.
TEST_F(LockedStore, TheLastSaveOfTheRunReadsAndSavesWhatWaited) {
    StoreEarlierProgress();
    auto holder = std::make_unique<DatabaseHolder>(file);
    ASSERT_TRUE(holder->Held());
    PreferenceStore& store = Install();
    eng::Scene run;
    DataSetting::Instance()->SetGameMusic(false);
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder->Release();
    });
    EXPECT_TRUE(store.SaveBeforeExit()) << store.LastError();
    letGo.join();
    EXPECT_EQ(Query(file, "DataSettingSave"), R"({"music":false,"sound":false})");
}

// Held in the middle of a run: the save that cannot get the lock fails at once, and a retry
// beside the frames puts it out once the holder lets go; the notice then no longer holds.
TEST_F(LockedStore, ASaveRefusedForALockIsRetriedUntilItGoesOut) {
    StoreEarlierProgress();
    PreferenceStore& store = Install();
    EXPECT_FALSE(store.NeedsRetry());
    auto holder = std::make_unique<DatabaseHolder>(file);
    ASSERT_TRUE(holder->Held());
    store.SetString("DataSettingSave", R"({"music":false,"sound":false})");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.NeedsRetry());
    EXPECT_FALSE(store.Retry());
    EXPECT_EQ(store.Notices(), std::vector<std::string>{kInUse});
    EXPECT_FALSE(store.IsWithdrawn(0));
    holder->Release();
    EXPECT_TRUE(store.Retry());
    EXPECT_FALSE(store.NeedsRetry());
    EXPECT_TRUE(store.IsWithdrawn(0));
    EXPECT_EQ(Query(file, "DataSettingSave"), R"({"music":false,"sound":false})");
    // Held again later: told again.
    holder = std::make_unique<DatabaseHolder>(file);
    store.SetString("DataSettingSave", R"({"music":true,"sound":false})");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.Notices(), (std::vector<std::string>{kInUse, kInUse}));
    EXPECT_FALSE(store.IsWithdrawn(1));
}

TEST(RecordMerge, ChangesOfTheRunAreAddedToTheStoredRecord) {
    const struct {
        const char* name;
        const char* stored;
        const char* first;
        const char* latest;
        const char* merged;  // null: cannot be joined
    } cases[] = {
        {"a switch changed, the other kept", R"({"music":true,"sound":false})",
         R"({"music":true,"sound":true})", R"({"music":false,"sound":true})",
         R"({"music":false,"sound":false})"},
        {"counts added, winTimes kept", R"({"isRated":false,"playTimes":7,"winTimes":2})",
         R"({"isRated":false,"playTimes":0,"winTimes":0})",
         R"({"isRated":true,"playTimes":3,"winTimes":0})",
         R"({"isRated":true,"playTimes":10,"winTimes":2})"},
        {"unchanged", R"([{"ID":1,"Lock":false}])", R"([{"ID":1,"Lock":true}])",
         R"([{"ID":1,"Lock":true}])", R"([{"ID":1,"Lock":false}])"},
        {"a count at its largest", R"({"playTimes":2147483640})", R"({"playTimes":0})",
         R"({"playTimes":100})", R"({"playTimes":2147483647})"},
        {"lists of another length", R"([1,2])", R"([1])", R"([2,2])", nullptr},
        {"an unreadable stored text", "not json", R"({"music":true})", R"({"music":false})",
         nullptr},
        {"another shape", R"([1])", R"({"music":true})", R"({"music":false})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = RecordJson::MergeChanges(c.stored, c.first, c.latest);
        if (!c.merged) {
            EXPECT_FALSE(merged);
            continue;
        }
        ASSERT_TRUE(merged);
        EXPECT_EQ(*merged, c.merged);
    }
}

}  // namespace
