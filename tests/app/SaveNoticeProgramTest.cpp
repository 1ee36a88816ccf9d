// The player is told in the window, not only on stderr, when the data dir cannot keep progress:
// the menu's banner shows why, and the log records what was shown.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "support/DatabaseHolder.h"
#include "support/KinrowProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs every statement in `sql`, separated by semicolons, on a file that SQLite creates if need
// be. Results are ignored, so a mistake in the SQL shows up only later, as a different reason in
// the banner. The connection is closed before the game starts and so holds no lock on the file.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(SaveNoticeProgram, TheMenuTellsWhyProgressIsNotSaved) {
    const struct {
        const char* name;
        std::function<void(const fs::path& data)> prepare;
        const char* reason;
    } cases[] = {
        {"not a database",
         [](const fs::path& data) { std::ofstream(data / "prefs.sqlite3") << "just text"; },
         "The save file is not a database"},
        {"a key that is not unique",
         [](const fs::path& data) {
             // A valid database whose `key` column lacks PRIMARY KEY, so the table itself would
             // accept the same key twice.
             MakeDatabase(data / "prefs.sqlite3", "CREATE TABLE prefs(key TEXT, value TEXT)");
         },
         "The save file cannot be used"},
        {"an unreadable record",
         [](const fs::path& data) {
             // Here the table is sound and the value is well-formed JSON; only the type is off,
             // "loud" standing where a saved setting has true or false.
             MakeDatabase(data / "prefs.sqlite3",
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                          "INSERT INTO prefs VALUES('DataSettingSave', '{\"music\":\"loud\"}')");
         },
         "It starts afresh, and a copy is kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        const fs::path data = scratch.path() / "data";
        // Neither std::ofstream nor SQLite makes missing directories, so this has to come before
        // `prepare`.
        fs::create_directories(data);
        c.prepare(data);
        const auto run = RunKinrow(
            {"--headless", "--data-dir", data.string(), "--seed", "1", "--script", "-"},
            "tick 2\nwait 0.5\ndump UIMenu/SaveNotice/Dismiss\nclick UIMenu/SaveNotice/Dismiss\n"
            "tick 1\ndump UIMenu/SaveNotice/Dismiss\n",
            scratch);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = LinesOf(run.out);
        // Only the two dumps print a line: lines[0] is the banner before the click on Dismiss,
        // lines[1] after it. The check is fatal because both are indexed below.
        ASSERT_EQ(lines.size(), 2u) << run.out;
        const Json shown = Json::parse(lines[0]);
        EXPECT_EQ(shown["active"], true);
        // The reason is found by position, so its name is checked first: a reordered banner then
        // fails here and not just on a puzzling text.
        EXPECT_EQ(shown["children"][1]["name"], "Reason");
        EXPECT_EQ(shown["children"][1]["text"], c.reason);
        EXPECT_EQ(Json::parse(lines[1])["active"], false);
        EXPECT_NE(ReadAll(data / "kinrow.log").find("[UISaveNotice] Told the player: "),
                  std::string::npos);
    }
}

// Another program holds the save file as the game starts: the banner says so at once, the game
// plays on, and when the file is free the banner goes away and what changed is saved.
TEST(SaveNoticeProgram, TheBannerSaysAnotherProgramHoldsTheFileUntilItIsFree) {
    TempDir scratch;
    const fs::path data = scratch.path() / "data";
    // A complete run comes first, since nothing else here creates the data dir the holder needs.
    ASSERT_EQ(
        RunKinrow({"--headless", "--data-dir", data.string(), "--script", "-"}, "tick 2\n", scratch)
            .exitCode,
        0);
    DatabaseHolder holder(data / "prefs.sqlite3");
    ASSERT_TRUE(holder.Held());
    // One process lives through both the held and the released file; it starts only after the
    // holder is known to have the lock.
    HeldGame game(data, scratch.path());
    const Json shown = Json::parse(game.Ask("tick 2\nwait 0.5\ndump UIMenu/SaveNotice/Dismiss\n"));
    EXPECT_TRUE(holder.StillHolding()) << "the start waited for the other program";
    EXPECT_EQ(shown["active"], true);
    EXPECT_EQ(shown["children"][1]["text"], "Another program is using the save file");
    // The player switches the music off meanwhile.
    const Json options =
        Json::parse(game.Ask("click UIMenu/Options\nwait 0.5\nclick UITipOptions/Music\nkey back\n"
                             "wait 0.5\nstate\n"));
    EXPECT_EQ(options["dialogs"], Json::array({"UIMenu"}));

    // From here the script only waits: the banner must go without a click on Dismiss.
    holder.Release();
    const Json after = Json::parse(game.Ask("wait 1\ndump UIMenu/SaveNotice/Dismiss\n"));
    EXPECT_EQ(after["active"], false);
    // The game has exited before the file is opened, so the row read below is what it left on
    // disk, not something still in its memory.
    EXPECT_EQ(game.Finish(), 0);
    sqlite3* db = nullptr;
    sqlite3_open((data / "prefs.sqlite3").c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'DataSettingSave'", -1, &stmt,
                       nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Compared as exact text, key order included. The pointer belongs to the statement, so it is
    // used before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                 R"({"music":false,"sound":true})");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const std::string log = ReadAll(data / "kinrow.log");
    EXPECT_NE(log.find("[UISaveNotice] No longer holds: Progress is not being saved: another "
                       "program is using the save file"),
              std::string::npos);
}

}  // namespace
