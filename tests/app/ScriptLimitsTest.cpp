// A script that is not what a script should be: lines too long to hold (or no newline at all),
// control bytes in a line, and an output nobody reads any more. The run ends at once with exit
// code 3 and a short message naming the line, and the log is complete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "app/ScriptRunner.h"
#include "support/KinrowProcess.h"

namespace {

namespace fs = std::filesystem;

class ScriptLimits : public ::testing::Test {
  protected:
    ProcessResult Script(const std::string& script,
                         const std::function<void()>& beforeExec = {}) const {
        return RunKinrow(
            {"--headless", "--data-dir", data.string(), "--seed", "7", "--script", "-"}, script,
            scratch, {}, beforeExec);
    }

    TempDir scratch;
    fs::path data = scratch.path() / "data";
};

TEST_F(ScriptLimits, ALineLongerThanTheLimitEndsTheRunWithAShortMessage) {
    const std::size_t limit = ScriptRunner::kMaxLineBytes;
    const struct {
        const char* name;
        std::string line;
        bool refused;
        const char* shown;  // the start of what the message quotes
    } cases[] = {
        {"comment at the limit", "#" + std::string(limit - 1, 'x'), false, ""},
        {"comment past the limit", "#" + std::string(limit, 'x'), true, "'#xxxxxxxx"},
        {"a megabyte", std::string(1 << 20, 'x'), true, "'xxxxxxxx"},
        {"zeros without a newline", std::string(300000, '\0'), true, "'\\x00\\x00"},
        {"escape bytes", std::string(limit + 10, '\x1b'), true, "'\\x1b\\x1b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = Script("tick 1\n" + c.line + "\nstate\n");
        if (!c.refused) {
            EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 200);
            EXPECT_NE(run.out.find("\"frame\":1"), std::string::npos) << run.out;
            continue;
        }
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.out, "");
        ASSERT_LT(run.err.size(), 200u) << "the line was echoed whole";
        EXPECT_EQ(run.err.rfind(std::string("stdin:2: ") + c.shown, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("...: the line is longer than 65536 bytes\n"), std::string::npos)
            << run.err;
        const std::string quoted = run.err.substr(9, run.err.find("...: ") - 9);
        EXPECT_LE(quoted.size(), ScriptRunner::kShownLineChars + 2) << quoted;
        for (char ch : run.err.substr(0, run.err.size() - 1))
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte";
    }
}

TEST_F(ScriptLimits, ControlBytesInAFailingLineAreEscapedInItsMessage) {
    const auto run = Script("tick 1\nfly \x1b[2J\x1b]0;owned\x07 away\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(
        run.err.rfind("stdin:2: fly \\x1b[2J\\x1b]0;owned\\x07 away: unknown command 'fly' (", 0),
        0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\x1b'), 0);
}

// The reason of a failing command quotes the path or name it was given: escaped like the line,
// whichever reason it is.
TEST_F(ScriptLimits, ControlBytesQuotedInTheReasonAreEscapedToo) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"click UIMenu/\x1b[31mRed", "no node at 'UIMenu/\\x1b[31mRed'"},
        {"hover UIMenu/\xc2\x9b"
         "2J",
         "no node at 'UIMenu/\\u009b2J'"},
        {"dump UIGame/\x1b]0;t\x07", "no node at 'UIGame/\\x1b]0;t\\x07'"},
        {"key \x1b[A", "unknown key '\\x1b[A'"},
        {"\x1b[2Jtick", "unknown command '\\x1b[2Jtick'"},
        {"select UIMenu/Options\x1b 1", "no node at 'UIMenu/Options\\x1b'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto run = Script(std::string("tick 1\n") + c.line + "\n");
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        for (char ch : run.err.substr(0, run.err.size() - 1))
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte in " << run.err;
        EXPECT_EQ(run.err.find("\xc2\x9b"), std::string::npos) << run.err;
    }
}

// The names an unknown key's message lists are the automation's whole key table: each of them
// is a key a script can press.
TEST_F(ScriptLimits, AnUnknownKeyListsEveryKeyTheScriptCanPress) {
    const auto run = Script("tick 1\nkey f5\n");
    EXPECT_EQ(run.exitCode, 3);
    const std::string head = "stdin:2: key f5: unknown key 'f5' (";
    ASSERT_EQ(run.err.rfind(head, 0), 0u) << run.err;
    const auto close = run.err.find(")\n");
    ASSERT_NE(close, std::string::npos) << run.err;
    std::vector<std::string> names;
    std::istringstream list(run.err.substr(head.size(), close - head.size()));
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name.substr(name.find_first_not_of(' ')));
    for (const char* helper : {"back", "tab", "shift-tab", "enter", "ctrl-z", "h", "v"})
        EXPECT_NE(std::find(names.begin(), names.end(), helper), names.end()) << helper;
    std::string script = "tick 1\n";
    for (const auto& name : names)
        script += "key " + name + "\n";
    const auto pressed = Script(script + "state\n");
    EXPECT_EQ(pressed.exitCode, 0) << pressed.err;
}

TEST(ScriptExcerpt, QuotesAtMostTheGivenCharactersWithoutSplittingAnEscapeOrACharacter) {
    const struct {
        std::string line;
        std::size_t chars;
        std::string shown;
    } cases[] = {
        {"short", 80, "'short'"},
        {"abcdef", 3, "'abc'..."},
        {"ab\ncd", 3, "'ab'..."},  // "\n" takes two characters: it does not fit after "ab"
        {"ab\ncd", 6, "'ab\\ncd'"},
        {"éé", 3, "'é'..."},  // two bytes each
        {"", 80, "''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptRunner::Excerpt(c.line, c.chars), c.shown) << c.line;
}

// The reader of the answers has gone away: the first answer that cannot be written ends the run
// with a message and exit code 3, and the log still says how the run ended.
TEST_F(ScriptLimits, AClosedOutputEndsTheRunWithAMessageAndACompleteLog) {
    const auto closeOutput = [] {
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(90);
        ::close(ends[0]);
        ::dup2(ends[1], 1);
        ::close(ends[1]);
    };
    const auto run = Script("tick 2\nstate\nstate\n", closeOutput);
    EXPECT_EQ(run.exitCode, 3) << "ended by a signal, or not at all";
    EXPECT_EQ(run.err, "stdin:2: state: the answer cannot be written: the output is closed\n");
    const std::string log = ReadAll(data / "kinrow.log");
    EXPECT_NE(log.find("starting, data dir"), std::string::npos) << log;
    EXPECT_NE(log.find("Kinrow ends with exit code 3\n"), std::string::npos) << log;
}

}  // namespace
