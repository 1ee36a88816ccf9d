// Stored texts the game cannot use: each is logged naming its key, copied aside in the data dir
// before anything overwrites it, and replaced by the first-run record.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

// Drives the services that own the three stored records through texts they must refuse, and checks
// what is left behind. A text goes into an in-memory PreferenceStore set as the current one, a
// Scene is opened, and the service's first Instance() call reads the text, so the text has to be
// stored before that call. The outcome is then read from three places: the captured error lines,
// the files in the temporary directory and the text now held under the key. The current store is
// shared by the whole process, so the tests that set it end by setting it to null. The RecordJson
// tests at the end need no store and pin the depth and size limits directly.
const std::string kFirstRunStats = R"({"isRated":false,"playTimes":0,"winTimes":0})";
// Compared as whole strings, so a change in field order or spacing of the written record fails the
// test too.
const std::string kFirstRunSettings = R"({"music":true,"sound":true})";

// The text is a std::string because several cases are built at run time and run to tens of
// thousands of bytes.
struct BadCase {
    const char* key;
    std::string text;
    const char* reason;  // a part of the logged reason
};

// The expected reasons also fix the order of the checks: size, then depth, then syntax, then
// fields. 100000 open brackets are over the 65536 byte limit and are reported by length, while
// 60000 fit and are reported by depth, although neither text is valid JSON. For whole numbers,
// 4294967296 is 2 to the power 32 and -2147483649 is one below the 32-bit minimum, so a narrowing
// read would turn them into plausible values. LinkNum's upper bound follows RowNum up to 5: 4 rows
// allow 3 to 4, 9 rows allow 3 to 5.
std::vector<BadCase> BadCases() {
    // About 70 KB of otherwise well-formed JSON, so that length is the one thing the parser can
    // object to first.
    const std::string longText = R"([{"ID":1,"note":")" + std::string(70 * 1024, 'x') + "\"}]";
    return {
        {"DataLevel", "not json at all", "not valid JSON"},
        {"DataLevel", R"([{"ID":1,"RowNum":3)", "not valid JSON"},
        {"DataLevel", R"({"ID":1})", "not an array"},
        {"DataLevel", "[]", "empty"},
        {"DataLevel", "[1,2]", "not an object"},
        {"DataLevel", R"([{"ID":"one"}])", "ID is \"one\""},
        {"DataLevel", R"([{"ID":1.5}])", "ID is 1.5"},
        {"DataLevel", R"([{"ID":null}])", "ID is null"},
        {"DataLevel", R"([{"WinTimes":4294967296}])", "WinTimes"},
        {"DataLevel", R"([{"WinTimes":-2147483649}])", "WinTimes"},
        {"DataLevel", R"([{"Lock":1}])", "Lock is 1"},
        {"DataLevel", R"([{"RowNum":0}])", "RowNum is 0"},
        {"DataLevel", R"([{"RowNum":2,"LinkNum":2}])", "RowNum is 2"},
        {"DataLevel", R"([{"RowNum":10,"LinkNum":5}])", "RowNum is 10"},
        {"DataLevel", R"([{"RowNum":4,"LinkNum":5}])", "LinkNum is 5, outside 3 to 4"},
        {"DataLevel", R"([{"RowNum":9,"LinkNum":6}])", "LinkNum is 6, outside 3 to 5"},
        {"DataLevel", R"([{"LinkNum":2}])", "LinkNum is 2"},
        {"DataLevel", R"([{"Grade":0}])", "Grade is 0"},
        {"DataLevel", R"([{"Grade":4}])", "Grade is 4"},
        {"DataLevel", R"([{"GameMode":0}])", "GameMode is 0"},
        {"DataLevel", R"([{"GameMode":3}])", "GameMode is 3"},
        {"DataLevel", R"([{"ID":1},{"RowNum":-3}])", "entry 1"},
        {"DataLevel", R"([{"ID":1,"WinTimes":-5}])", "WinTimes is -5, below 0"},
        {"DataLevel", R"([{"ID":1,"unlockWinTimes":-1}])", "unlockWinTimes is -1, below 0"},
        // Lists the catalogue cannot use: level 1 missing, an ID out of place or out of range.
        {"DataLevel", "[{}]", "entry 0 of the level list has ID 0, not 1"},
        {"DataLevel", R"([{"ID":5,"Lock":true}])", "entry 0 of the level list has ID 5, not 1"},
        {"DataLevel", R"([{"ID":2147483647}])", "has ID 2147483647, not 1"},
        {"DataLevel", R"([{"ID":-1}])", "has ID -1, not 1"},
        {"DataLevel", R"([{"ID":1},{"ID":3}])", "entry 1 of the level list has ID 3, not 2"},
        {"DataLevel", R"([{"ID":1},{"ID":1}])", "entry 1 of the level list has ID 1, not 2"},
        {"DataLevel", R"([{"ID":1},{"ID":2147483647,"WinTimes":3,"unlockWinTimes":3}])",
         "has ID 2147483647, not 2"},
        {"DataLevel", longText, "bytes long"},
        {"DataLevel", std::string(100000, '['), "100000 bytes long"},
        {"DataLevel", std::string(60000, '['), "nested deeper than 32"},
        {"DataLevel", std::string(33, '[') + std::string(33, ']'), "nested deeper than 32"},
        {"DataStatistics", R"({"playTimes":-1})", "playTimes is below 0"},
        {"DataStatistics", R"({"winTimes":-5})", "winTimes is below 0"},
        {"DataStatistics", R"({"isRated":"yes"})", "isRated is \"yes\""},
        {"DataStatistics", R"({"playTimes":1e3})", "playTimes"},
        {"DataStatistics", "[]", "not an object"},
        {"DataStatistics", std::string(50000, '{'), "nested deeper"},
        {"DataSettingSave", R"({"music":"on"})", "music is \"on\""},
        {"DataSettingSave", R"({"sound":0})", "sound is 0"},
        {"DataSettingSave", R"("music")", "not an object"},
        {"DataSettingSave", R"({"music":true)", "not valid JSON"},
    };
}

// Makes the service that owns `key` and returns the text it holds afterwards.
std::string FirstRunTextAfterCreating(const std::string& key) {
    // The checks here are EXPECT and not ASSERT, because a fatal assertion cannot be used in a
    // function that returns a value.
    if (key == "DataLevel") {
        DataLevels* levels = DataLevels::Instance();
        EXPECT_EQ(levels->GetLevelList().size(), 12u);
        EXPECT_FALSE(levels->GetLevel(1)->Lock);
    } else if (key == "DataStatistics") {
        EXPECT_EQ(DataStats::Instance()->playTimes(), 0);
    } else {
        EXPECT_TRUE(DataSetting::Instance()->GetGameMusic());
    }
    // Read after the Instance() call above, so this is the replacement and not the text the test
    // stored.
    return eng::PreferenceStore::Current().GetString(key);
}

class UnreadableRecordTest : public SceneTest {};

// Every bad case gets its own directory, store and Scene, so one case's copy or loaded service
// cannot satisfy the checks of the next.
TEST_F(UnreadableRecordTest, IsKeptAsideLoggedAndReplacedByTheFirstRunRecord) {
    // The name is the key, a UTC style stamp down to milliseconds and an optional counter such as
    // -2, which leaves room for two copies made within the same millisecond.
    const std::regex copyName(R"(^(DataLevel|DataStatistics|DataSettingSave)\.unreadable-)"
                              R"(\d{8}T\d{6}\.\d{3}Z(-\d+)?\.json$)");
    for (const BadCase& c : BadCases()) {
        // Cut to 60 characters because some texts would otherwise flood the failure output.
        SCOPED_TRACE(std::string(c.key) + " <- " + c.text.substr(0, 60));
        testdata::TempDir dir;
        eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory(dir.path()));
        eng::PreferenceStore::Current().SetString(c.key, c.text);
        // Drops lines logged by the previous case; without it the count of one error below would
        // fail from the second case on.
        eng::log::ClearCapture();
        eng::Scene run;

        const std::string after = FirstRunTextAfterCreating(c.key);

        const auto errors = Lines(eng::log::Level::error);
        // Fatal, because errors[0] is read next. Exactly one line also means that a refused record
        // is not reported twice.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"" + std::string(c.key) + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        // The dot after the key keeps the match to files named for this key alone.
        const auto copies = testdata::FilesStartingWith(dir.path(), std::string(c.key) + ".");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(std::regex_match(copies[0].filename().string(), copyName))
            << copies[0].filename();
        // The copy must hold the stored text byte for byte, including the oversized ones that were
        // refused before parsing.
        EXPECT_EQ(testdata::ReadFile(copies[0]), c.text);
        // The message gives the full path of the copy, so a player can find it from the log alone.
        EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];

        const std::string key = c.key;
        if (key == "DataStatistics") {
            EXPECT_EQ(after, kFirstRunStats);
        } else if (key == "DataSettingSave") {
            EXPECT_EQ(after, kFirstRunSettings);
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The rest of the twelve-level list is left unchecked here.
            EXPECT_EQ(after.rfind(R"([{"ID":1,"Lock":false,"RowNum":3,"LinkNum":3,)", 0), 0u);
        }
    }
    eng::PreferenceStore::SetCurrent(nullptr);
}

// One broken record must not cost the player the others: the settings text has to stay exactly as
// stored, with no copy made of it.
TEST_F(UnreadableRecordTest, ReadableNeighboursAreNotDisturbed) {
    testdata::TempDir dir;
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory(dir.path()));
    eng::PreferenceStore::Current().SetString("DataStatistics", "{broken");
    eng::PreferenceStore::Current().SetString("DataSettingSave", R"({"music":false,"sound":true})");
    eng::Scene run;
    EXPECT_EQ(DataStats::Instance()->playTimes(), 0);
    EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataSettingSave"),
              R"({"music":false,"sound":true})");
    // No dot in the prefix this time, so a file of any name beginning with the key would be
    // noticed.
    EXPECT_EQ(testdata::FilesStartingWith(dir.path(), "DataSettingSave").size(), 0u);
    eng::PreferenceStore::SetCurrent(nullptr);
}

// All three passes share one directory and can fall within the same millisecond, so a copy named
// by the time alone could overwrite an earlier one.
TEST_F(UnreadableRecordTest, EachUnreadableTextGetsItsOwnCopy) {
    testdata::TempDir dir;
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory(dir.path()));
    for (const char* text : {"first bad", "second bad", "third bad"}) {
        eng::PreferenceStore::Current().SetString("DataSettingSave", text);
        // A new Scene per pass makes Instance() load again; the text stored above has already
        // replaced the first-run record of the pass before.
        eng::Scene run;
        DataSetting::Instance();
    }
    std::vector<std::string> kept;
    for (const auto& path : testdata::FilesStartingWith(dir.path(), "DataSettingSave."))
        kept.push_back(testdata::ReadFile(path));
    // Directory order says nothing about the order of writing, so contents are compared sorted.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
    eng::PreferenceStore::SetCurrent(nullptr);
}

TEST_F(UnreadableRecordTest, WithoutADataDirTheMessageSaysNoCopyWasKept) {
    // No directory is passed, so there is nowhere to put a copy; the service must still start with
    // zero plays.
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    eng::PreferenceStore::Current().SetString("DataStatistics", "nope");
    eng::Scene run;
    EXPECT_EQ(DataStats::Instance()->playTimes(), 0);
    const auto errors = Lines(eng::log::Level::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no data dir"), std::string::npos) << errors[0];
    eng::PreferenceStore::SetCurrent(nullptr);
}

TEST(RecordJsonTest, NestingDepthCountsOnlyBracketsOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
    };
    // In the fourth text the openers run [ { [ { {, giving 5. In the sixth, the escaped quote
    // keeps the string open across its brackets, and the escaped backslash does not hide the quote
    // that closes the next string, so the last pair counts and the depth is 2.
    const Case cases[] = {
        {"", 0},
        {"42", 0},
        {"[]", 1},
        {R"([{"a":[1,{"b":{}}]}])", 5},
        {R"(["[[[[", "{{{{"])", 1},
        {R"(["\"[[[", "\\", [ ]])", 2},
        {"]]]][", 1},  // stray closers do not go below zero
        {std::string(32, '[') + std::string(32, ']'), 32},
    };
    // The limit of 64 lies above every expected depth, so the early stop plays no part in these
    // cases.
    for (const Case& c : cases)
        EXPECT_EQ(RecordJson::NestingDepth(c.text, 64), c.depth) << c.text;
    // The count ends as soon as it passes the limit, so the result is limit + 1 and not the true
    // depth of 100000.
    EXPECT_EQ(RecordJson::NestingDepth(std::string(100000, '['), 32), 33);  // stops early
}

TEST(RecordJsonTest, DepthAndSizeLimitsAreExactBoundaries) {
    std::string why;
    const std::string deep32 = std::string(32, '[') + std::string(32, ']');
    const std::string deep33 = "[" + deep32 + "]";
    EXPECT_TRUE(RecordJson::Parse(deep32, why).has_value()) << why;
    EXPECT_FALSE(RecordJson::Parse(deep33, why).has_value());

    const std::string head = R"({"a":")";
    // The head is 6 bytes and the closing quote and brace are 2, so 65528 letters bring the text
    // to exactly 65536.
    const std::string atLimit =
        head + std::string(RecordJson::kMaxTextBytes - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(atLimit.size(), RecordJson::kMaxTextBytes);
    EXPECT_TRUE(RecordJson::Parse(atLimit, why).has_value()) << why;
    // A trailing space is legal JSON, so the size is the sole ground for refusing this text.
    EXPECT_FALSE(RecordJson::Parse(atLimit + " ", why).has_value());
    EXPECT_NE(why.find("65537 bytes"), std::string::npos) << why;
}

}  // namespace
