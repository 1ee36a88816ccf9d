// A full disk under the real store (made by a file size limit in a child process, as the store's
// own tests do): an unreadable record that cannot be copied aside is never overwritten, and every
// record that cannot be saved says so once and goes out with a later save.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

using eng::PreferenceStore;

// Progress the game cannot read (a hand edit broke it), about 49 KB like a real one gone bad.
const std::string kUnreadableProgress = "[{\"ID\":1,\"Lock\":false," + std::string(49000, 'x');

class DiskFull : public ::testing::Test {
  protected:
    // Opens the store in the dir and installs it, as the game does; false when not persistent.
    bool Install() {
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        const bool persistent = opened.mode == PreferenceStore::Mode::persistent;
        PreferenceStore::SetCurrent(std::move(opened.store));
        return persistent;
    }
    // From now on no file may grow past `bytes` (0: no limit again).
    static void LimitFiles(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes ? bytes : limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    static int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(part) != std::string::npos;
        return n;
    }
    std::string StoredInFile(const std::string& key) {
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        return opened.store->GetString(key);
    }

    testdata::TempDir dir;
};

TEST_F(DiskFull, AnUnreadableRecordThatCannotBeCopiedAsideIsNeverOverwritten) {
    {
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        opened.store->SetString("DataLevel", kUnreadableProgress);
        ASSERT_TRUE(opened.store->Save());
    }
    const int code = testdata::RunInChild([&] {
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        eng::log::StartCapture(eng::log::Level::info);
        if (!Install()) return 1;
        eng::Scene run;
        LimitFiles(1000);  // the copy, and every write to the database, fail
        DataLevels* levels = DataLevels::Instance();
        if (levels->GetLevelList().size() != 12 || levels->GetLevel(1)->Lock) return 2;
        LimitFiles(0);  // room again: the next saves go through
        levels->GetLevel(1)->WinTimes = 3;
        levels->SetLevelLock(2, false);
        DataStats::Instance()->SetRated();
        PreferenceStore& store = PreferenceStore::Current();
        // The run goes on with its changes in memory.
        if (store.GetString("DataLevel").find(R"("ID":2,"Lock":false)") == std::string::npos)
            return 3;
        const auto errors = [] {
            std::vector<std::string> out;
            for (const auto& line : eng::log::CapturedLines())
                if (line.level == eng::log::Level::error) out.push_back(line.text);
            return out;
        }();
        if (CountContaining(errors, "\"DataLevel\" is unreadable") != 1) return 4;
        if (CountContaining(errors, "could not keep a copy in") != 1) return 5;
        bool warned = false;
        for (const auto& line : eng::log::CapturedLines())
            warned = warned || line.text.find("is left as it is until a copy of it can be kept") !=
                                   std::string::npos;
        if (!warned) return 6;
        const auto& notices = store.Notices();
        if (std::find(notices.begin(), notices.end(),
                      "Progress is not being saved: a saved record could not be read or copied "
                      "aside") == notices.end())
            return 7;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(StoredInFile("DataLevel"), kUnreadableProgress);
    EXPECT_EQ(testdata::FilesStartingWith(dir.path(), "DataLevel.").size(), 0u);
    EXPECT_EQ(testdata::FilesStartingWith(dir.path(), ".").size(), 0u) << "a temporary copy left";
    EXPECT_EQ(StoredInFile("DataStatistics"), R"({"isRated":true,"playTimes":0,"winTimes":0})");

    // The next run, with room for the copy, keeps it and only then starts afresh.
    ASSERT_TRUE(Install());
    {
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        eng::Scene next;
        EXPECT_EQ(DataLevels::Instance()->GetLevelList().size(), 12u);
    }
    PreferenceStore::SetCurrent(nullptr);
    const auto copies = testdata::FilesStartingWith(dir.path(), "DataLevel.unreadable-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testdata::ReadFile(copies[0]), kUnreadableProgress);
    EXPECT_EQ(StoredInFile("DataLevel").rfind(R"([{"ID":1,"Lock":false,"RowNum":3,)", 0), 0u);
}

TEST_F(DiskFull, EachRecordNotSavedSaysSoOnceAndGoesOutWithItsNextSave) {
    const int code = testdata::RunInChild([&] {
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        eng::log::StartCapture(eng::log::Level::error);
        if (!Install()) return 1;
        eng::Scene run;
        DataLevels* levels = DataLevels::Instance();
        DataSetting* settings = DataSetting::Instance();
        if (!eng::log::CapturedLines().empty()) return 2;
        LimitFiles(1000);
        levels->GetLevel(1)->WinTimes = 1;  // a win, saved at once
        levels->SaveProgress();
        settings->SetGameMusic(false);  // a switch
        levels->GetLevel(1)->WinTimes = 2;
        levels->SaveProgress();
        settings->SetGameSound(false);
        std::vector<std::string> errors;
        for (const auto& line : eng::log::StopCapture())
            errors.push_back(line.text);
        if (errors.size() != 2) return 3;
        if (CountContaining(errors, "Could not save \"DataLevel\"") != 1) return 4;
        if (CountContaining(errors, "Could not save \"DataSettingSave\"") != 1) return 5;
        if (CountContaining(errors, "the next save tries again") != 2) return 6;
        if (PreferenceStore::Current().Notices() !=
            std::vector<std::string>{"Progress is not being saved: the disk is full"})
            return 7;

        LimitFiles(0);
        eng::log::StartCapture(eng::log::Level::error);
        settings->SetGameSound(true);  // the switch's next save takes the win along
        if (!eng::log::CapturedLines().empty()) return 8;
        // A new failure after the recovery is told again.
        LimitFiles(1000);
        settings->SetGameMusic(true);
        if (eng::log::StopCapture().size() != 1) return 9;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(StoredInFile("DataSettingSave"), R"({"music":false,"sound":true})");
    EXPECT_NE(StoredInFile("DataLevel")
                  .find(R"({"ID":1,"Lock":false,"RowNum":3,"LinkNum":3,)"
                        R"("WinTimes":2,)"),
              std::string::npos);
}

// A first run on a full disk: the database file the game makes cannot be given its table. The
// player is told the disk is full, and that file (only that one) is removed, so the next run,
// with room again, starts from nothing rather than from an empty file left behind.
TEST_F(DiskFull, AFirstRunRemovesOnlyTheFileItMadeAndSaysTheDiskIsFull) {
    const int code = testdata::RunInChild([&] {
        LimitFiles(1);  // nothing can be written to any file
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        if (opened.mode != PreferenceStore::Mode::memoryOnly) return 1;
        if (opened.store->Notices() !=
            std::vector<std::string>{"Progress is not being saved: the disk is full"})
            return 2;
        if (opened.message.find("the file the game made for it is removed") == std::string::npos)
            return 3;
        if (std::filesystem::exists(dir / "prefs.sqlite3")) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testdata::FilesStartingWith(dir.path(), "prefs").size(), 0u);

    // An empty file that was there before the run is not the game's to remove.
    testdata::WriteFile(dir / "prefs.sqlite3", "");
    const int kept = testdata::RunInChild([&] {
        LimitFiles(1);
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        return opened.mode == PreferenceStore::Mode::memoryOnly ? 0 : 1;
    });
    EXPECT_EQ(kept, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
}

}  // namespace
