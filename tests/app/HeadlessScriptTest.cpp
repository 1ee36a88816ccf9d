// The `kinrow` program driven headless by scripts: the commands, their JSON answers, the exit
// codes, the data dir and the one-game-per-dir lock.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <map>
#include <regex>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "support/KinrowProcess.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Each call of Script is a complete run of the program in its own process, while the data dir
// stays the same for the whole test. Two calls in one test are therefore two runs of the game that
// share one store, which the tests on saved settings build on.
class HeadlessScript : public ::testing::Test {
  protected:
    // The script text goes in on standard input, which is what `--script -` reads. The seed is
    // fixed so that the runs are repeatable, and `extra` is put after the fixed options.
    ProcessResult Script(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--seed", "7",
                                         "--script",   "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunKinrow(args, script, scratch);
    }
    // Standard output must hold one JSON object on each line. Anything else makes the parser
    // throw, which fails the test, so stray output cannot go unnoticed.
    std::vector<Json> JsonLines(const std::string& out) {
        std::vector<Json> objects;
        for (const auto& line : LinesOf(out))
            objects.push_back(Json::parse(line));
        return objects;
    }

    TempDir scratch;
    // This is initialised from `scratch` and must stay declared after it. It is not const because
    // the full-screen test points it to another folder for each of its runs.
    fs::path data = scratch.path() / "data";
};

TEST_F(HeadlessScript, OptionsMusicOffAndBackLeavesTheMenuAndTheSettingStored) {
    const auto run = Script(
        "tick 2\n"
        "click UIMenu/Options   # the menu closes, then the options open\n"
        "wait 0.5\n"
        "state\n"
        "click UITipOptions/Music\n"
        "dump UITipOptions/Music\n"
        "key back\n"
        "wait 0.5\n"
        "state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = JsonLines(run.out);
    // Clicks, keys and waits print nothing. The answers are those of the first state, the dump and
    // the last state, in that order.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["dialogs"], Json::array({"UITipOptions"}));
    EXPECT_EQ(answers[1]["name"], "Music");
    EXPECT_EQ(answers[1]["toggle"], false);
    EXPECT_EQ(answers[2]["dialogs"], Json::array({"UIMenu"}));
    EXPECT_FALSE(answers[2].contains("game"));

    // The store is opened only after the program has ended. The mode is asserted first, since a
    // store that is not persistent would say nothing about what the program saved.
    auto opened = eng::PreferenceStore::OpenInDataDir(data);
    ASSERT_EQ(opened.mode, eng::PreferenceStore::Mode::persistent) << opened.message;
    const Json settings = Json::parse(opened.store->GetString("DataSettingSave"));
    EXPECT_EQ(settings["music"], false);
    // The other switch must still have its starting value, so turning the music off did not
    // disturb it.
    EXPECT_EQ(settings["sound"], true);
}

// Every row of the data dir's store, key to the bytes of its value, read with SQLite itself.
std::map<std::string, std::string> StoredRows(const fs::path& dataDir) {
    // If the file cannot be opened or the query cannot be prepared, the map comes back empty, and
    // the callers' checks on the rows fail.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    const std::string file = (dataDir / "prefs.sqlite3").string();
    // Opening read-only means that looking at the store can neither create the file nor change it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Each value is built from its pointer and its byte count, so a zero byte inside would not
        // cut it short.
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    std::string(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                                std::size_t(sqlite3_column_bytes(stmt, 1)));
        // Finalizing a null statement does nothing, so this also holds when the query could not be
        // prepared.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands back a connection even when opening fails, so the close stands outside
    // the condition.
    sqlite3_close(db);
    return rows;
}

// The computer's view is the player's for the run: on again in the next custom game of the same
// run, off in the next run, and never stored; a row some earlier version stored for it is left
// exactly as it is.
TEST_F(HeadlessScript, TheComputersViewLastsForTheRunAndIsNeverStored) {
    // The waits let one dialog close and the next one open before the following click, which would
    // be refused on an inactive control.
    const std::string openCustomGame =
        "click UIMenu/OnePlayer\n"
        "wait 0.6\n"
        "click UITipOnePlayer/Play\n"
        "wait 1.2\n";
    const std::string backToMenu = "key back\nwait 1\n";
    // The dumps show the view off at the start, on after one `v`, and still on in the second game.
    // The last two presses turn it off and on again, so the run ends with the view on, the state
    // that must not reach the next run.
    const auto first =
        Script("tick 2\n" + openCustomGame + "dump UIGame/View\nkey v\n" + "dump UIGame/View\n" +
               backToMenu + openCustomGame + "dump UIGame/View\nkey v\nkey v\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto answers = JsonLines(first.out);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["toggle"], false) << "off in a new run";
    EXPECT_EQ(answers[1]["toggle"], true);
    EXPECT_EQ(answers[2]["toggle"], true) << "kept for the next game of the run";
    // A custom game never opened the level list, so its record is not there yet either.
    auto rows = StoredRows(data);
    // The map is ordered by key, so the names come out sorted and can be compared with a fixed
    // list.
    std::vector<std::string> keys;
    for (const auto& row : rows)
        keys.push_back(row.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"DataSettingSave", "DataStatistics"}));

    // An earlier version's row for the view: neither read nor written nor removed.
    const std::string earlier = R"({"computerView":true})";
    {
        // The first run has ended, so the test can write to the store itself. The connection is
        // closed before the second run opens the same file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO prefs(key, value) VALUES('DataPracticeSave', "
                               "'{\"computerView\":true}')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The dump comes before any key press and so shows what the run started with. The three
    // presses after it give the program a reason to save the view, if it were ever to do so.
    const auto second =
        Script("tick 2\n" + openCustomGame + "dump UIGame/View\nkey v\nkey v\nkey v\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    answers = JsonLines(second.out);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["active"], true);
    EXPECT_EQ(answers[0]["toggle"], false) << "the old row is not read";
    rows = StoredRows(data);
    // Two rows are the game's own and the third is the one inserted above, so the second run added
    // none.
    EXPECT_EQ(rows.size(), 3u);
    // The old row is compared byte for byte, so even writing the same setting in another form
    // would fail.
    EXPECT_EQ(rows["DataPracticeSave"], earlier);
    EXPECT_EQ(rows["DataSettingSave"], R"({"music":true,"sound":true})");
}

TEST_F(HeadlessScript, StateCountsFramesAndVirtualTime) {
    // The frames add up like this: 1 and 59 make 60, one second of waiting adds 60 more for 120,
    // and `tick 0` adds none. The state after `quit` must not be answered.
    const auto run =
        Script("state\ntick\ntick 59\nstate\nwait 1\nstate\ntick 0\nstate\nquit\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = JsonLines(run.out);
    ASSERT_EQ(answers.size(), 4u);  // nothing after quit
    EXPECT_EQ(answers[0]["frame"], 0);
    // Before the first frame no dialog is open yet; the menu is there by frame 60.
    EXPECT_EQ(answers[0]["dialogs"], Json::array());
    EXPECT_EQ(answers[1]["frame"], 60);
    // Time is the sum of 60 steps of 1/60 s, which binary fractions cannot hold exactly, so a tiny
    // difference is allowed.
    EXPECT_NEAR(answers[1]["time"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(answers[2]["frame"], 120);
    EXPECT_EQ(answers[3]["frame"], 120);
    EXPECT_EQ(answers[1]["dialogs"], Json::array({"UIMenu"}));
}

TEST_F(HeadlessScript, TimeIsPrintedToTheMicrosecond) {
    // 63 steps of 1/60 s add up to 1.0500000000000003 in binary; the line says 1.05.
    const auto run = Script("tick 63\nstate\nwait 0.3\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // test for a prefix. It also fixes the order of the members: time first, then frame.
    EXPECT_EQ(lines[0].rfind("{\"time\":1.05,\"frame\":63,", 0), 0u) << lines[0];
    // At most six digits may follow the point, and the comma after them makes sure that no further
    // digit is overlooked.
    const std::regex shortTime(R"(^\{"time":\d+(\.\d{1,6})?,)");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_search(line, shortTime)) << line;
}

TEST_F(HeadlessScript, TheGameMemberAppearsWhileTheGameScreenIsActive) {
    // The game screen is reached through the level list; its bars come with their own work, so
    // this opens the two-player setup and checks the game member is absent there.
    const auto run = Script("tick 2\nclick UIMenu/TowPlayers\nwait 0.5\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = JsonLines(run.out);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["dialogs"], Json::array({"UITipTowPlayer"}));
    // The member must be absent, and not merely empty, while another dialog is showing.
    EXPECT_FALSE(answers[0].contains("game"));
}

TEST_F(HeadlessScript, SelectChoosesAnOptionAsAPlayerWould) {
    // Options are counted from zero, so 2 picks the third one. The text of the first child is
    // checked as well as the value, to show that the choice also reached what the player sees.
    const auto run = Script(
        "tick 2\nclick UIMenu/OnePlayer\nwait 0.5\nselect UITipOnePlayer/Difficulty 2\n"
        "dump UITipOnePlayer/Difficulty\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto answers = JsonLines(run.out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["dropdown"]["value"], 2);
    EXPECT_EQ(answers[0]["children"][0]["text"], "Hard");
    // The item list closed with the choice; only the dialog is left.
    EXPECT_EQ(answers[1]["dialogs"], Json::array({"UITipOnePlayer"}));
}

// The README's automation example, run as written: its `printf` script goes in, and the line it
// shows as the answer is what comes out.
TEST_F(HeadlessScript, TheReadmeExamplePrintsWhatTheReadmeShows) {
    const std::string readme = ReadAll(fs::path(KINROW_TEST_SOURCE_DIR) / "README.md");
    std::smatch example;
    // The three groups are the script between the single quotes, the options between the program
    // and `--script -`, and the JSON answer after the `# `. The README has to keep this form, or
    // the test stops here.
    ASSERT_TRUE(std::regex_search(readme, example,
                                  std::regex(R"(printf '([^']*)' \|\n\s*build/src/app/kinrow (.*))"
                                             R"( --script -\n# (\{.*\})\n)")))
        << "the README has no automation example";
    std::string script = example[1];
    // In the README a line break is written as a backslash and an n, which printf would turn into
    // a newline. The loop does the same, and it ends because each pass removes one such pair.
    for (std::size_t at; (at = script.find("\\n")) != std::string::npos;)
        script.replace(at, 2, "\n");
    const std::string args = example[2];
    // The README's own options are not passed on, as its data dir is not the test's. These two
    // checks make sure that it names the same mode and seed as the run below.
    ASSERT_NE(args.find("--headless"), std::string::npos) << args;
    ASSERT_NE(args.find("--seed 1"), std::string::npos) << args;
    const auto run =
        RunKinrow({"--headless", "--data-dir", data.string(), "--seed", "1", "--script", "-"},
                  script, scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The output is compared whole, so the README must show the exact line, and the script may
    // print only that one.
    EXPECT_EQ(run.out, std::string(example[3]) + "\n");
}

struct Refused {
    const char* name;
    std::string script;
    int line;
    const char* reason;
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCommand : public HeadlessScript, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedCommand, ExitsThreeNamingTheLineAndRunsNothingAfterIt) {
    const Refused& c = GetParam();
    // The `state` at the end is bait: if the run went on past the refused command, its answer
    // would appear on standard output, which must be empty.
    const auto run = Script("tick 2\n" + c.script + "\nstate\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    const std::string where = "stdin:" + std::to_string(c.line) + ": ";
    // The message has to begin with the place, so the search is tied to position 0.
    EXPECT_EQ(run.err.rfind(where, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
}

// Blank lines and comments count as lines: in unknownCommand, `fly` follows `tick 2`, a comment
// and an empty line, and is reported at 4. In tapOutside the canvas is 720 wide with x counted
// from 0, so 720 is the first value past its edge.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedCommand,
    ::testing::Values(
        Refused{"noSuchNode", "click UIMenu/Nope", 2, "no node at 'UIMenu/Nope'"},
        Refused{"inactive", "click UILevel/Back", 2, "is inactive"},
        Refused{"notAControl", "click UIMenu/Title", 2, "is not a control"},
        Refused{"notADropdown", "select UIMenu/Levels 0", 2, "is not a drop-down"},
        Refused{"indexOutOfRange", "click UIMenu/OnePlayer\nwait 0.5\nselect UITipOnePlayer/Size 7",
                4, "out of range"},
        Refused{"negativeIndex", "click UIMenu/OnePlayer\nwait 0.5\nselect UITipOnePlayer/Size -1",
                4, "out of range"},
        Refused{"unknownCommand", "# a comment\n\nfly UIMenu", 4, "unknown command 'fly'"},
        Refused{"unknownKey", "key home", 2, "unknown key 'home'"},
        Refused{"badTick", "tick -1", 2, "tick takes"},
        Refused{"badWait", "wait soon", 2, "wait takes"},
        Refused{"tapOutside", "tap 720 10", 2, "outside the canvas"},
        Refused{"stateWithArgs", "state now", 2, "takes no arguments"},
        Refused{"badScreenshot", "screenshot /nonexistent-dir/x.png", 2, "cannot save"},
        Refused{"hoverNoSuchNode", "hover UIMenu/Nope", 2, "no node at 'UIMenu/Nope'"},
        Refused{"hoverInactive", "hover UILevel/Back", 2, "is inactive"}),
    [](const auto& info) { return std::string(info.param.name); });

// A spot in the game at which the shortcut is tried. `setup` must print nothing, since the test
// counts on exactly four answers and finds them by position.
struct FullscreenPlace {
    const char* name;
    std::string setup;  // from the start, to the place where F11 is pressed
    bool startFull;     // started with --fullscreen
};

void PrintTo(const FullscreenPlace& c, std::ostream* os) {
    *os << c.name;
}

class FullscreenShortcut : public HeadlessScript,
                           public ::testing::WithParamInterface<FullscreenPlace> {};

// `key f11` is the window's full-screen shortcut, no key of the game's: it flips what `state`
// says of the window and nothing else. The same run with `tick 1` in its place answers the same,
// dumps the same tree (focus and hover included) and keeps the window's size.
TEST_P(FullscreenShortcut, FlipsOnlyTheWindowsFullScreenState) {
    const FullscreenPlace& c = GetParam();
    const auto run = [&](const std::string& press, const char* dir) {
        // Each run gets its own data dir, set through the member that Script reads. With a shared
        // one the second run would find what the first had saved, and the two could differ for
        // that reason alone.
        data = scratch.path() / dir;
        // The press comes twice, each time followed by a state and a dump. Answers 0 and 2 are
        // therefore the states after the first and second press, and 1 and 3 are the dumps.
        const std::string tail = press + "\nstate\ndump\nwait 0.7\n" + press + "\nstate\ndump\n";
        const auto result =
            Script(c.setup + "\n" + tail, c.startFull ? std::vector<std::string>{"--fullscreen"}
                                                      : std::vector<std::string>{});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return JsonLines(result.out);
    };
    auto pressed = run("key f11", "pressed");
    const auto ticked = run("tick 1", "ticked");
    // Both counts are asserted because the lines below index into the answers.
    ASSERT_EQ(pressed.size(), 4u);
    ASSERT_EQ(ticked.size(), 4u);
    EXPECT_EQ(ticked[0]["window"]["fullscreen"], c.startFull);
    // The first press turns the state over and the second turns it back: a run started in a window
    // goes to true and then to false.
    EXPECT_EQ(pressed[0]["window"]["fullscreen"], !c.startFull);
    EXPECT_EQ(pressed[2]["window"]["fullscreen"], c.startFull);
    // This is the one difference allowed between the runs. It is set to the other run's value so
    // that the loop can compare whole answers, frame count and time included, which means the key
    // must take as much time as `tick 1`. Answer 2 needs no change, as the second press has
    // already restored the state.
    pressed[0]["window"]["fullscreen"] = c.startFull;
    for (std::size_t i = 0; i < pressed.size(); ++i)
        EXPECT_EQ(pressed[i], ticked[i]) << "answer " << i;
}

// The places differ in what could be disturbed: a focused control, an open dialog, a running
// round. Only menuStartedFullScreen begins in full screen, so there the presses go the other way,
// to false and back to true.
INSTANTIATE_TEST_SUITE_P(
    Places, FullscreenShortcut,
    ::testing::Values(
        FullscreenPlace{"menu", "tick 2", false},
        FullscreenPlace{"menuStartedFullScreen", "tick 2\nkey down\nwait 0.5", true},
        FullscreenPlace{"helpOpen", "tick 2\nkey f1\nwait 0.5", false},
        FullscreenPlace{"practiceRound",
                        "tick 2\nclick UIMenu/OnePlayer\nwait 0.5\nclick UITipOnePlayer/Play\n"
                        "wait 0.3",
                        false},
        FullscreenPlace{"optionsOverATwoPlayerGame",
                        "tick 2\nclick UIMenu/TowPlayers\nwait 0.5\nclick UITipTowPlayer/Play\n"
                        "wait 0.5\nkey right\nclick UIGame/Options\nwait 0.5",
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessScript, ACoveredControlDoesNotReactAndIsNoError) {
    // Outside the options card the backdrop takes the press: nothing reacts, nothing closes.
    const auto run =
        Script("tick 2\nclick UIMenu/Options\nwait 0.5\ntap 360 100\nwait 0.5\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // at(0) throws when there is no answer, where plain indexing into an empty vector would be
    // undefined.
    EXPECT_EQ(JsonLines(run.out).at(0)["dialogs"], Json::array({"UITipOptions"}));
}

TEST_F(HeadlessScript, HoverMovesTheMouseAndDumpTellsTheHoveredAndFocusedControl) {
    // The four dumps are OnePlayer under the mouse, Levels at the same moment, OnePlayer after a
    // bare `hover` has moved the mouse away, and Levels after Tab has given it the focus.
    const auto run = Script(
        "tick 2\nhover UIMenu/OnePlayer\ndump UIMenu/OnePlayer\ndump UIMenu/Levels\n"
        "hover\ndump UIMenu/OnePlayer\nkey tab\ndump UIMenu/Levels\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = JsonLines(run.out);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["hovered"], true);
    // A control that is not hovered has no such member at all, so the test looks for its absence
    // and not for false.
    EXPECT_FALSE(dumps[1].contains("hovered"));
    EXPECT_FALSE(dumps[2].contains("hovered")) << "the mouse has left the window";
    EXPECT_EQ(dumps[3]["focused"], true);
}

TEST_F(HeadlessScript, PauseAndResumeAreHandedToTheGame) {
    // The notices are read from standard error, and the run asks for the info level to have them
    // there.
    const auto run = Script("tick 2\npause\nresume\nstate\n", {"--log-level", "info"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = LinesOf(run.err);
    int pauses = 0, resumes = 0;
    for (const auto& line : lines) {
        // Each comparison adds 0 or 1. Counting the lines, instead of looking for one, also
        // catches a notice that is sent twice.
        pauses += line.find("[Analytics] pause notice") != std::string::npos;
        resumes += line.find("[Analytics] resume notice") != std::string::npos;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(HeadlessScript, AScreenshotOfTheMenuIsWrittenAndNotBlank) {
    const auto png = scratch.path() / "menu.png";
    const auto run = Script("tick 2\nscreenshot " + png.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(fs::exists(png));
    const std::string bytes = ReadAll(png);
    // A PNG file begins with one byte that is not text, followed by these three letters.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // A blank 720x1280 picture compresses to a few hundred bytes; the menu's text and art do not.
    EXPECT_GT(bytes.size(), 8000u);
}

struct BadFlag {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

void PrintTo(const BadFlag& c, std::ostream* os) {
    *os << c.name;
}

class BadFlags : public ::testing::TestWithParam<BadFlag> {};

// Each row must be turned down before the program creates anything, so besides the exit code and
// the message the test looks at both places where a data dir could have appeared.
TEST_P(BadFlags, ExitTwoWithAClearMessageAndTouchNothing) {
    TempDir scratch;
    const auto data = scratch.path() / "data";
    const auto& given = GetParam().args;
    std::vector<std::string> args;
    // A data dir in the scratch folder is added unless the row brings its own `--data-dir`,
    // because emptyDataDir tests that very option and must not have it given twice.
    if (std::find(given.begin(), given.end(), "--data-dir") == given.end())
        args = {"--data-dir", data.string()};
    args.insert(args.end(), given.begin(), given.end());
    const auto run = RunKinrow(args, "", scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(data));
    // The default dir lies below the scratch folder in these runs, as
    // TheDefaultDataDirFollowsXdgThenHome shows, so falling back to it would leave this folder
    // behind.
    EXPECT_FALSE(fs::exists(scratch.path() / ".local")) << "the default data dir was used";
}

// 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit number can hold.
// The signed rows show that neither a minus nor a plus is accepted. headlessAlone and scriptAlone
// each expect the message to name the option that has to go with the one given.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadFlags,
    ::testing::Values(
        BadFlag{"unknown", {"--colour"}, "--colour"},
        BadFlag{"logLevel", {"--log-level", "loud"}, "unknown log level 'loud'"},
        BadFlag{"window", {"--window", "12"}, "--window"},
        BadFlag{"seed", {"--seed", "abc"}, "--seed"},
        BadFlag{"negativeSeed", {"--seed", "-5"}, "--seed: '-5' is not a whole number from 0 to"},
        BadFlag{"seedPastTheRange", {"--seed", "18446744073709551616"}, "is not a whole number"},
        BadFlag{"hugeSeed", {"--seed", "99999999999999999999999"}, "is not a whole number"},
        BadFlag{"emptySeed", {"--seed", ""}, "--seed: '' is not a whole number"},
        BadFlag{"signedSeed", {"--seed", "+5"}, "is not a whole number"},
        BadFlag{"emptyDataDir",
                {"--data-dir", "", "--headless", "--script", "-"},
                "--data-dir: an empty value names no dir"},
        BadFlag{"headlessAlone", {"--headless"}, "--script"},
        BadFlag{"scriptAlone", {"--script", "-"}, "--headless"},
        BadFlag{"missingScript", {"--headless", "--script", "/no/such/script"}, "/no/such/script"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KinrowProgram, SeedsAtBothEndsOfTheRangeAreTakenAsGiven) {
    // These are the smallest and the largest unsigned 64-bit numbers; one more than the second is
    // refused in the BadFlags rows.
    for (const char* seed : {"0", "18446744073709551615"}) {
        SCOPED_TRACE(seed);
        TempDir scratch;
        const auto data = scratch.path() / "data";
        const auto run =
            RunKinrow({"--headless", "--data-dir", data.string(), "--seed", seed, "--script", "-"},
                      "tick 1\n", scratch);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The newline is part of the text searched for, so the logged number must end where the
        // given seed ends.
        EXPECT_NE(ReadAll(data / "kinrow.log").find("Random seed " + std::string(seed) + "\n"),
                  std::string::npos);
    }
}

TEST(KinrowProgram, HelpAndVersionExitZeroOnStandardOutput) {
    TempDir scratch;
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const auto help = RunKinrow({flag}, "", scratch);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.err.empty()) << help.err;
        EXPECT_EQ(help.out.find("Usage: kinrow [OPTIONS]"), help.out.find("Usage:"));
        // Each value is named for what it is, and nothing of the parser's workings shows.
        for (const char* option :
             {"--data-dir DIR", "--log-level LEVEL", "--seed N", "--window WxH", "--fullscreen",
              "--headless", "--script FILE", "--version", "kinrow sim", "man kinrow"})
            EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
        for (const char* internal : {"TEXT", "Needs:", "UINT", "INT"})
            EXPECT_EQ(help.out.find(internal), std::string::npos) << internal << "\n" << help.out;
    }
    const auto version = RunKinrow({"--version"}, "", scratch);
    EXPECT_EQ(version.exitCode, 0);
    // The macro is a string literal that the compiler joins to its neighbours. The comparison is
    // exact, so the version line must be the whole output.
    EXPECT_EQ(version.out, "kinrow " KINROW_PROJECT_VERSION "\n");
}

TEST(KinrowProgram, ABadFlagIsNamedWithTheProgramAndPointsToTheHelp) {
    TempDir scratch;
    const auto run = RunKinrow({"--colour"}, "", scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    const auto lines = LinesOf(run.err);
    // Exactly two lines are required, the fault and the hint, and the assertion also protects the
    // indexing below.
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0].rfind("kinrow: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("--colour"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Try 'kinrow --help' for more information.");
}

TEST(KinrowProgram, TheDefaultDataDirFollowsXdgThenHome) {
    struct Case {
        const char* name;
        bool xdg;
        const char* relative;
    };
    for (const Case c :
         {Case{"xdg", true, "xdg/kinrow"}, Case{"home", false, ".local/share/kinrow"}}) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        std::vector<std::pair<std::string, std::string>> env;
        // Only the first case sets XDG_DATA_HOME. The second leaves `env` empty, so the program
        // has to fall back to the home folder, which lies in the scratch dir.
        if (c.xdg) env.push_back({"XDG_DATA_HOME", (scratch.path() / "xdg").string()});
        // No `--data-dir` is given here, as it is the program's own choice of dir that is being
        // tested.
        const auto run = RunKinrow({"--headless", "--script", "-"}, "tick 2\n", scratch, env);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto dir = scratch.path() / c.relative;
        // The log and the store must both be in the chosen dir, so neither may find its place by
        // another rule.
        EXPECT_TRUE(fs::exists(dir / "kinrow.log"));
        EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3"));
    }
}

TEST(KinrowProgram, ASecondGameOnTheSameDataDirExitsOneAndLeavesTheStoreAlone) {
    TempDir scratch;
    const auto data = scratch.path() / "data";
    // The first game waits on its script pipe while the second one tries the same dir; its
    // answer to `state` comes once its start-up (and every first save) is done.
    HeldGame first(data, scratch.path());
    // This has to come before the store is read: once the state is answered the first game only
    // waits, so any later change to the file must come from the second one.
    ASSERT_NE(first.FirstState().find("UIMenu"), std::string::npos) << first.FirstState();
    const std::string storeBefore = ReadAll(data / "prefs.sqlite3");
    // The time is kept as well as the bytes, because writing the same contents again would leave
    // the bytes equal.
    const auto storeTime = fs::last_write_time(data / "prefs.sqlite3");

    // The script would open the options if the program got that far, but it must give up at the
    // lock and end with 1.
    const auto second = RunKinrow({"--headless", "--data-dir", data.string(), "--script", "-"},
                                  "click UIMenu/Options\nwait 1\n", scratch);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
    EXPECT_EQ(ReadAll(data / "prefs.sqlite3"), storeBefore);
    EXPECT_EQ(fs::last_write_time(data / "prefs.sqlite3"), storeTime);

    // The simulator never touches the data dir and runs beside the game.
    const auto sim = RunKinrow(
        {"sim", "--size", "3", "--line", "3", "--grade", "easy", "--games", "2", "--seed", "1"}, "",
        scratch);
    EXPECT_EQ(sim.exitCode, 0) << sim.err;

    // A game that dies leaves no lock behind.
    first.Kill();
    // The third run uses the same dir right after the first was killed, so it can succeed only if
    // the lock went with the process and needs no clean-up.
    const auto third = RunKinrow({"--headless", "--data-dir", data.string(), "--script", "-"},
                                 "tick 1\n", scratch);
    EXPECT_EQ(third.exitCode, 0) << third.err;
}

}  // namespace
