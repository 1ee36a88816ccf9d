// Real processes: a game process killed at random moments while it saves, and two processes
// saving at the same time. The database must always open intact with complete records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <random>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

const char* const kKeys[] = {"DataLevel", "DataStatistics", "DataSettingSave"};

// Opens the store in `dir` and installs it, as main does; false when it is not persistent.
bool InstallStore(const std::filesystem::path& dir) {
    auto opened = eng::PreferenceStore::OpenInDataDir(dir);
    const bool persistent = opened.mode == eng::PreferenceStore::Mode::persistent;
    eng::PreferenceStore::SetCurrent(std::move(opened.store));
    return persistent;
}

// The body of a game process that changes and saves all three records as fast as it can.
// Writes one byte to `readyFd` once its services exist and another once its first round start
// is saved; never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int readyFd) {
    eng::log::ConfigureConsoleOnly(eng::log::Level::off);
    if (!InstallStore(dir)) ::_exit(10);
    eng::Scene run;
    DataLevels* levels = DataLevels::Instance();
    DataStats* stats = DataStats::Instance();
    DataSetting* settings = DataSetting::Instance();
    (void)!::write(readyFd, "r", 1);
    for (int i = 0;; ++i) {
        levels->GetLevel(1 + i % 12)->WinTimes += 1;
        levels->SaveProgress();
        stats->StartGame(*levels->GetLevel(1));
        if (i == 0) (void)!::write(readyFd, "s", 1);
        settings->SetGameMusic(i % 2 == 0);
    }
}

// Opened for writing, as the next game start opens it: a journal left by the killed process is
// rolled back first.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    if (answer.empty()) answer = std::string("cannot check: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return answer;
}

TEST(CrashSafetyTest, KilledWhileSavingTheDatabaseStaysIntactAndEveryRecordComplete) {
    testdata::TempDir dir;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    std::bernoulli_distribution waitForServices(0.8);
    int lastPlayTimes = 0;
    constexpr int kKills = 60;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) SaveForever(dir.path(), ready[1]);
        // Mostly kill during the saving loop, sometimes during start-up; the last child is let
        // save at least one round start, so the run shows progress however slow the disk.
        char byte;
        const bool last = round == kKills - 1;
        if (waitForServices(random) || last) {
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        }
        if (last) {
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        }
        ::usleep(useconds_t(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << status;

        if (!std::filesystem::exists(dir / "prefs.sqlite3")) continue;  // killed before opening
        ASSERT_EQ(IntegrityCheck(dir / "prefs.sqlite3"), "ok");

        // The next start reads every record that exists without finding one unreadable, and no
        // committed round start is ever lost.
        eng::log::StartCapture(eng::log::Level::error);
        ASSERT_TRUE(InstallStore(dir.path()));
        {
            eng::Scene next;
            for (const char* key : kKeys) {
                const std::string text = eng::PreferenceStore::Current().GetString(key);
                if (text.empty()) continue;
                EXPECT_TRUE(testdata::IndependentJson(text, "$").has_value()) << key << text;
            }
            EXPECT_EQ(DataLevels::Instance()->GetLevelList().size(), 12u);
            const int playTimes = DataStats::Instance()->playTimes();
            EXPECT_GE(playTimes, lastPlayTimes);
            lastPlayTimes = playTimes;
            DataSetting::Instance();
        }
        eng::PreferenceStore::SetCurrent(nullptr);  // closed before the next fork
        EXPECT_TRUE(eng::log::StopCapture().empty());
    }
    EXPECT_GT(lastPlayTimes, 0);
}

TEST(CrashSafetyTest, TwoProcessesSavingDifferentRecordsBothKeepThem) {
    testdata::TempDir dir;
    constexpr int kRounds = 40;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    auto game = [&](bool countsRounds) {
        return testdata::RunInChildAsync([&, countsRounds] {
            eng::log::ConfigureConsoleOnly(eng::log::Level::off);
            eng::log::StartCapture(eng::log::Level::error);
            if (!InstallStore(dir.path())) return 10;
            eng::Scene run;
            char byte;
            if (::read(start[0], &byte, 1) != 1) return 11;
            for (int i = 0; i < kRounds; ++i) {
                if (countsRounds)
                    DataStats::Instance()->StartGame(DataLevel());
                else
                    DataSetting::Instance()->SetGameSound(i % 2 == 1);
            }
            // A save or read waits only briefly for the other process: a save that lost the race
            // is kept and goes out with a later one, at the latest the last save of the run; a
            // read that lost it answers with what was read before, and a store that could not
            // be read at its opening is read once the other lets go. Nothing else may go wrong.
            if (!eng::PreferenceStore::Current().SaveBeforeExit()) return 13;
            for (const auto& line : eng::log::CapturedLines())
                if (line.text.find(": database is locked; ") == std::string::npos &&
                    line.text.find("holds the database (it is locked)") == std::string::npos)
                    return 12;
            return 0;
        });
    };
    const pid_t counter = game(true);
    const pid_t switcher = game(false);
    ASSERT_EQ(::write(start[1], "go", 2), 2);
    EXPECT_EQ(testdata::WaitForChild(counter), 0);
    EXPECT_EQ(testdata::WaitForChild(switcher), 0);
    ::close(start[0]);
    ::close(start[1]);

    ASSERT_TRUE(InstallStore(dir.path()));
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataStatistics"),
              R"({"isRated":false,"playTimes":40,"winTimes":0})");
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataSettingSave"),
              R"({"music":true,"sound":true})");
    eng::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
