// Rows that another program wrote into the game's database with SQLite's own API, in ways the
// game never writes: a text with a NUL byte inside, a BLOB. The whole stored value is read (by
// its length), and a value that is not exactly one JSON text is unreadable like any other: copied
// aside byte for byte first, then started afresh.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "data/DataSetting.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

using eng::PreferenceStore;

const std::string kFirstRunSettings = R"({"music":true,"sound":true})";

// Writes `bytes` under `key` as a text or as a BLOB, bound with its length.
void WriteRow(const std::filesystem::path& file, const std::string& key, const std::string& bytes,
              bool blob) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (blob)
        sqlite3_bind_blob(insert, 2, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(insert, 2, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The stored value of `key` and its SQLite type ("text", "blob").
std::pair<std::string, std::string> ReadRow(const std::filesystem::path& file,
                                            const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(value AS BLOB), typeof(value) FROM prefs WHERE key = ?1",
                       -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::pair<std::string, std::string> row;
    if (sqlite3_step(select) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 0));
        row.first.assign(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(select, 0)));
        row.second = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return row;
}

class HostileRows : public SceneTest {};

TEST_F(HostileRows, AValueThatIsNotExactlyOneJsonTextIsCopiedAsideWholeAndStartedAfresh) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
        bool blob;
        const char* reason;
    } cases[] = {
        {"a NUL and more after a record", R"({"music":false})"s + '\0' + R"({"sound":false})",
         false, "NUL byte at byte 15"},
        {"a NUL at the end", R"({"music":false})"s + '\0', false, "NUL byte at byte 15"},
        {"a BLOB holding a record", R"({"music":false})", true, "BLOB"},
        {"a BLOB of binary bytes", "\x89PNG\r\n\x1a\n\0\0\0"s, true, "BLOB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdata::TempDir dir;
        WriteRow(dir / "prefs.sqlite3", "DataSettingSave", c.bytes, c.blob);
        auto opened = PreferenceStore::OpenInDataDir(dir.path());
        ASSERT_EQ(opened.mode, PreferenceStore::Mode::persistent) << opened.message;
        PreferenceStore::SetCurrent(std::move(opened.store));
        eng::log::ClearCapture();
        {
            eng::Scene run;
            EXPECT_TRUE(DataSetting::Instance()->GetGameMusic());  // the first-run settings
        }
        const auto errors = Lines(eng::log::Level::error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"DataSettingSave\" is unreadable"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        const auto copies = testdata::FilesStartingWith(dir.path(), "DataSettingSave.unreadable-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(testdata::ReadFile(copies[0]), c.bytes);
        EXPECT_EQ(PreferenceStore::Current().Notices(),
                  std::vector<std::string>{GameSaveData::kSetAsideNotice});
        PreferenceStore::SetCurrent(nullptr);
        EXPECT_EQ(ReadRow(dir / "prefs.sqlite3", "DataSettingSave"),
                  std::make_pair(kFirstRunSettings, std::string("text")));
    }
}

}  // namespace
