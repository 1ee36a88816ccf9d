// The preference store over SQLite: durability, bound texts, and every way the data dir or its
// database can be unusable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "support/DataTestSupport.h"
#include "support/DatabaseHolder.h"

namespace {

using eng::PreferenceStore;
using Mode = PreferenceStore::Mode;

// One SQL answer from the database file, read with SQLite directly.
std::string QueryFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Runs `sql` in the database file (made when missing), with SQLite directly; true when it ran.
bool ExecInFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ran = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                     sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ran;
}

// Everything about a file that opening it might have changed.
struct FileState {
    std::string bytes;
    struct timespec modified {};
    bool operator==(const FileState& other) const {
        return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};
FileState StateOf(const std::filesystem::path& file) {
    FileState state{testdata::ReadFile(file), {}};
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) state.modified = info.st_mtim;
    return state;
}

// Saves `values` in a fresh store on `dir` and closes it.
void SaveValues(const std::filesystem::path& dir,
                const std::vector<std::pair<std::string, std::string>>& values) {
    auto opened = PreferenceStore::OpenInDataDir(dir);
    ASSERT_EQ(opened.mode, Mode::persistent) << opened.message;
    for (auto& [key, value] : values)
        opened.store->SetString(key, value);
    ASSERT_TRUE(opened.store->Save()) << opened.store->LastError();
}

TEST(SqliteStoreTest, SavedValuesOutliveTheStoreAndUnsavedOnesDoNot) {
    testdata::TempDir dir;
    {
        auto opened = PreferenceStore::OpenInDataDir(dir / "nested" / "kinrow");
        ASSERT_EQ(opened.mode, Mode::persistent) << opened.message;
        EXPECT_TRUE(opened.message.empty());
        PreferenceStore& store = *opened.store;
        EXPECT_EQ(store.GetString("never set"), "");
        store.SetString("DataLevel", "[1]");
        EXPECT_EQ(store.GetString("DataLevel"), "[1]");
        ASSERT_TRUE(store.Save());
        store.SetString("DataLevel", "[2]");
        store.SetString("DataStatistics", "{}");
        ASSERT_TRUE(store.Save());
        store.SetString("DataSettingSave", "not saved");
    }
    auto reopened = PreferenceStore::OpenInDataDir(dir / "nested" / "kinrow");
    EXPECT_EQ(reopened.store->GetString("DataLevel"), "[2]");
    EXPECT_EQ(reopened.store->GetString("DataStatistics"), "{}");
    EXPECT_EQ(reopened.store->GetString("DataSettingSave"), "");
    EXPECT_EQ(reopened.store->Directory(), dir / "nested" / "kinrow");
}

TEST(SqliteStoreTest, ASaveThatChangesNothingLeavesTheFileUntouched) {
    // Also where the value column compares without regard to case: a value that differs only
    // in case is still a change.
    for (const char* table : {"",
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL "
                              "COLLATE NOCASE)"}) {
        SCOPED_TRACE(*table ? table : "the store's own table");
        testdata::TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        if (*table) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, table, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        ASSERT_EQ(opened.mode, Mode::persistent) << opened.message;
        PreferenceStore& store = *opened.store;
        store.SetString("DataLevel", "[{\"Lock\":false}]");
        store.SetString("DataStatistics", std::string("a\0b", 3));
        ASSERT_TRUE(store.Save());
        const FileState saved = StateOf(file);

        store.SetString("DataLevel", "[{\"Lock\":false}]");
        store.SetString("DataStatistics", std::string("a\0b", 3));
        EXPECT_TRUE(store.Save()) << store.LastError();
        EXPECT_TRUE(StateOf(file) == saved);

        store.SetString("DataLevel", "[{\"LOCK\":false}]");
        EXPECT_TRUE(store.Save()) << store.LastError();
        EXPECT_FALSE(StateOf(file) == saved);
        EXPECT_EQ(QueryFile(file, "SELECT value FROM prefs WHERE key='DataLevel'"),
                  "[{\"LOCK\":false}]");
    }
}

TEST(SqliteStoreTest, DatabaseHasTheDocumentedTableAndARollbackJournal) {
    testdata::TempDir dir;
    SaveValues(dir.path(), {{"k", "v"}});
    const auto file = dir / "prefs.sqlite3";
    EXPECT_EQ(QueryFile(file, "SELECT sql FROM sqlite_master WHERE name='prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    EXPECT_EQ(QueryFile(file, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(QueryFile(file, "SELECT value FROM prefs WHERE key='k'"), "v");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-journal"));
}

TEST(SqliteStoreTest, KeysAndValuesAreStoredAsGivenByteForByte) {
    testdata::TempDir dir;
    const std::vector<std::pair<std::string, std::string>> values = {
        {"quote'key", "it's \"quoted\""},   {"drop", "x'); DROP TABLE prefs; --"},
        {"unicode ключ", "ünïcødé ✓"},      {"empty", ""},
        {"zero", std::string("a\0b", 3)},   {"", "empty key"},
        {"long", std::string(200000, 'L')},
    };
    SaveValues(dir.path(), values);
    auto reopened = PreferenceStore::OpenInDataDir(dir.path());
    for (auto& [key, value] : values)
        EXPECT_EQ(reopened.store->GetString(key), value) << key;
    EXPECT_EQ(QueryFile(dir / "prefs.sqlite3", "SELECT count(*) FROM prefs"), "7");
}

TEST(SqliteStoreTest, DataDirThatCannotBeCreatedGivesAnInMemoryStore) {
    testdata::TempDir dir;
    testdata::WriteFile(dir / "plain-file", "I am a file");
    for (const auto& wanted : {dir / "plain-file", dir / "plain-file" / "kinrow"}) {
        SCOPED_TRACE(wanted.string());
        auto opened = PreferenceStore::OpenInDataDir(wanted);
        EXPECT_EQ(opened.mode, Mode::memoryOnly);
        EXPECT_NE(opened.message.find("Cannot create the data dir " + wanted.string()),
                  std::string::npos)
            << opened.message;
        EXPECT_NE(opened.message.find("Progress is not being saved"), std::string::npos);
        ASSERT_NE(opened.store, nullptr);
        opened.store->SetString("k", "v");
        EXPECT_TRUE(opened.store->Save());
        EXPECT_EQ(opened.store->GetString("k"), "v");
    }
    EXPECT_EQ(testdata::ReadFile(dir / "plain-file"), "I am a file");
}

TEST(SqliteStoreTest, FileThatIsNotADatabaseIsLeftExactlyAsItWas) {
    const std::string texts[] = {
        "this is not a database, just text\n", std::string(4096, '\xff'),
        "SQLite format 2\0 and then some",  // close, but not the header
        "SQL",                              // shorter than a header
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        testdata::TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        testdata::WriteFile(file, text);
        const FileState before = StateOf(file);
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        EXPECT_EQ(opened.mode, Mode::memoryOnly);
        EXPECT_NE(opened.message.find("is not a database"), std::string::npos) << opened.message;
        EXPECT_NE(opened.message.find(file.string()), std::string::npos) << opened.message;
        opened.store->SetString("DataLevel", "[]");
        opened.store->Save();
        opened.store.reset();
        EXPECT_TRUE(StateOf(file) == before);
        EXPECT_EQ(testdata::FilesStartingWith(dir.path(), "").size(), 1u);  // no side files
    }
}

TEST(SqliteStoreTest, DatabaseWithoutTheExpectedTableIsNotUsedButKept) {
    testdata::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    ExecInFile(file,
               "CREATE TABLE prefs(name TEXT, other INTEGER); INSERT INTO prefs VALUES('a',1)");
    auto opened = PreferenceStore::OpenInDataDir(dir.path());
    EXPECT_EQ(opened.mode, Mode::memoryOnly);
    EXPECT_NE(opened.message.find("cannot be used"), std::string::npos) << opened.message;
    opened.store.reset();
    EXPECT_EQ(QueryFile(file, "SELECT name FROM prefs"), "a");
}

TEST(SqliteStoreTest, PreferenceFileThatIsADirectoryGivesAnInMemoryStore) {
    testdata::TempDir dir;
    std::filesystem::create_directory(dir / "prefs.sqlite3");
    auto opened = PreferenceStore::OpenInDataDir(dir.path());
    EXPECT_EQ(opened.mode, Mode::memoryOnly);
    EXPECT_FALSE(opened.message.empty());
}

// The checks below run as an ordinary user (a test run as root would write anywhere), in a
// child process; the child's exit code names the first check that failed.
TEST(SqliteStoreTest, ReadOnlyDataDirShowsSavedValuesAndKeepsChangesInMemory) {
    testdata::TempDir dir;
    SaveValues(dir.path(), {{"DataSettingSave", R"({"music":false,"sound":true})"}});
    const auto file = dir / "prefs.sqlite3";
    ::chmod(file.c_str(), 0644);
    const FileState before = StateOf(file);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));

    const int code = testdata::RunInChild(
        [&] {
            auto opened = PreferenceStore::OpenInDataDir(dir.path());
            if (opened.mode != Mode::readOnly) return 1;
            if (opened.message.find("cannot be written") == std::string::npos) return 2;
            PreferenceStore& store = *opened.store;
            if (store.GetString("DataSettingSave") != R"({"music":false,"sound":true})") return 3;
            if (!store.Save()) return 4;  // nothing set yet: nothing to fail
            store.SetString("DataSettingSave", "changed");
            if (store.Save()) return 5;  // never reported as success
            if (store.LastError().empty()) return 6;
            if (store.GetString("DataSettingSave") != "changed") return 7;
            return 0;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(code, 0);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    EXPECT_TRUE(StateOf(file) == before);
}

TEST(SqliteStoreTest, ReadOnlyDataDirWithoutADatabaseGivesAnInMemoryStore) {
    testdata::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    const int code = testdata::RunInChild(
        [&] {
            auto opened = PreferenceStore::OpenInDataDir(dir.path());
            if (opened.mode != Mode::memoryOnly) return 1;
            if (opened.message.find("cannot be written") == std::string::npos) return 2;
            return 0;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(code, 0);
}

TEST(SqliteStoreTest, ReadOnlyDatabaseFileIsUsedReadOnly) {
    testdata::TempDir dir;
    SaveValues(dir.path(), {{"k", "v"}});
    ::chmod((dir / "prefs.sqlite3").c_str(), 0444);
    const int code = testdata::RunInChild(
        [&] {
            auto opened = PreferenceStore::OpenInDataDir(dir.path());
            if (opened.mode != Mode::readOnly) return 1;
            if (opened.store->GetString("k") != "v") return 2;
            opened.store->SetString("k", "w");
            return opened.store->Save() ? 3 : 0;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(code, 0);
}

// A full disk, made by a file size limit in a child: the save fails and says so, the value stays
// in memory, and the next save after room is made writes it.
TEST(SqliteStoreTest, FailedWriteIsReportedKeptAndRetried) {
    testdata::TempDir dir;
    const int code = testdata::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        {
            auto opened = PreferenceStore::OpenInDataDir(dir.path());
            PreferenceStore& store = *opened.store;
            store.SetString("small", "s");
            if (!store.Save()) return 1;
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = rlim_t(std::filesystem::file_size(dir / "prefs.sqlite3"));
            ::setrlimit(RLIMIT_FSIZE, &limit);
            store.SetString("big", std::string(300000, 'b'));
            if (store.Save()) return 2;
            if (store.LastError().empty()) return 3;
            if (store.GetString("big").size() != 300000) return 4;
            limit.rlim_cur = unlimited;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (!store.Save()) return 5;
            if (!store.LastError().empty()) return 6;
        }
        auto reopened = PreferenceStore::OpenInDataDir(dir.path());
        if (reopened.store->GetString("big").size() != 300000) return 7;
        if (reopened.store->GetString("small") != "s") return 8;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(QueryFile(dir / "prefs.sqlite3", "PRAGMA integrity_check"), "ok");
}

// Another process holds the database: a save waits only briefly (the game saves from its frame),
// fails keeping its values, and the next save after the holder lets go writes them. A read in the
// meantime answers with what was read before.
TEST(SqliteStoreTest, ASaveThatCannotGetTheLockFailsQuicklyKeepsItsValueAndIsRetried) {
    testdata::TempDir dir;
    SaveValues(dir.path(), {{"theirs", "0"}});
    auto opened = PreferenceStore::OpenInDataDir(dir.path());
    ASSERT_EQ(opened.mode, Mode::persistent) << opened.message;
    PreferenceStore& store = *opened.store;
    DatabaseHolder holder(dir.path() / "prefs.sqlite3",
                          "UPDATE prefs SET value='1' WHERE key='theirs'");
    ASSERT_TRUE(holder.Held());

    store.SetString("mine", "2");
    EXPECT_FALSE(store.Save()) << "the save waited for the holder";
    EXPECT_NE(store.LastError().find("locked"), std::string::npos) << store.LastError();
    EXPECT_EQ(store.GetString("mine"), "2");
    EXPECT_EQ(store.GetString("theirs"), "0");  // what was read before
    EXPECT_EQ(store.Notices(),
              std::vector<std::string>{"Progress is not being saved: another program is using the "
                                       "save file"});
    EXPECT_TRUE(holder.StillHolding()) << "the holder let go before the save gave up";

    holder.Release();
    EXPECT_TRUE(store.Save()) << store.LastError();
    EXPECT_EQ(QueryFile(dir / "prefs.sqlite3", "SELECT value FROM prefs WHERE key='theirs'"), "1");
    EXPECT_EQ(QueryFile(dir / "prefs.sqlite3", "SELECT value FROM prefs WHERE key='mine'"), "2");
}

// Hand-made prefs tables. One whose key column is not unique would take a new row at every save
// while reads found the oldest: it is refused (memory only, the file left exactly as it was).
TEST(SqliteStoreTest, APrefsTableThatDoesNotKeepOneValuePerKeyIsRefusedAndLeftAlone) {
    const struct {
        const char* name;
        const char* schema;
        bool usable;
    } cases[] = {
        {"the game's own", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true},
        {"unique constraint", "CREATE TABLE prefs(key TEXT UNIQUE, value TEXT)", true},
        {"unique index by hand",
         "CREATE TABLE prefs(key TEXT, value TEXT); CREATE UNIQUE INDEX k ON prefs(key)", true},
        {"without rowid", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID",
         true},
        {"no key at all", "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL)", false},
        {"plain index", "CREATE TABLE prefs(key TEXT, value TEXT); CREATE INDEX k ON prefs(key)",
         false},
        {"unique over two columns", "CREATE TABLE prefs(key TEXT, value TEXT, UNIQUE(key, value))",
         false},
        {"partial unique index",
         "CREATE TABLE prefs(key TEXT, value TEXT);"
         "CREATE UNIQUE INDEX k ON prefs(key) WHERE key <> 'DataLevel'",
         false},
        {"integer key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value TEXT)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdata::TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        ASSERT_TRUE(ExecInFile(file, c.schema));
        // (An integer key refuses the row; the table stays empty.)
        ExecInFile(file, "INSERT INTO prefs VALUES('DataSettingSave', 'stored')");
        const FileState before = StateOf(file);

        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        if (c.usable) {
            EXPECT_EQ(opened.mode, Mode::persistent) << opened.message;
            EXPECT_EQ(opened.store->GetString("DataSettingSave"), "stored");
            opened.store->SetString("DataSettingSave", "changed");
            EXPECT_TRUE(opened.store->Save()) << opened.store->LastError();
            opened.store.reset();
            EXPECT_EQ(QueryFile(file, "SELECT count(*) || value FROM prefs"), "1changed");
            continue;
        }
        EXPECT_EQ(opened.mode, Mode::memoryOnly);
        EXPECT_NE(opened.message.find("cannot be used"), std::string::npos) << opened.message;
        EXPECT_NE(opened.message.find("key"), std::string::npos) << opened.message;
        EXPECT_EQ(opened.store->Notices(),
                  std::vector<std::string>{"Progress is not being saved: the save file cannot be "
                                           "used"});
        opened.store->SetString("DataSettingSave", "changed");
        opened.store->Save();
        opened.store.reset();
        EXPECT_TRUE(StateOf(file) == before);
        EXPECT_EQ(testdata::FilesStartingWith(dir.path(), "").size(), 1u);  // no journal left
    }
}

// A prefs that cannot hold the game's keys at all is refused with a message that says why, not
// only that the key is not unique.
TEST(SqliteStoreTest, APrefsOfTheWrongShapeIsRefusedSayingWhatIsWrong) {
    const struct {
        const char* name;
        const char* schema;
        const char* says;
    } cases[] = {
        {"integer primary key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value TEXT)",
         "(its prefs table's key column is an INTEGER PRIMARY KEY, which holds whole numbers "
         "only, not names)"},
        {"integer primary key, lower case", "CREATE TABLE prefs(key integer primary key, value)",
         "INTEGER PRIMARY KEY"},
        {"a view",
         "CREATE TABLE t(key TEXT PRIMARY KEY, value TEXT);"
         "CREATE VIEW prefs AS SELECT key, value FROM t",
         "(its prefs is a view, not a table)"},
        {"no unique key", "CREATE TABLE prefs(key TEXT, value TEXT)",
         "the key column is not unique"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdata::TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        ASSERT_TRUE(ExecInFile(file, c.schema));
        const FileState before = StateOf(file);
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        EXPECT_EQ(opened.mode, Mode::memoryOnly);
        EXPECT_NE(opened.message.find(c.says), std::string::npos) << opened.message;
        opened.store.reset();
        EXPECT_TRUE(StateOf(file) == before);
    }
    // An INTEGER PRIMARY KEY of a table without row numbers is an ordinary unique column.
    testdata::TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite3").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value TEXT) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(PreferenceStore::OpenInDataDir(dir.path()).mode, Mode::persistent);
}

}  // namespace
