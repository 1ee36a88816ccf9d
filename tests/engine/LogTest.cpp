// The log: control characters from outside values are escaped, and the file in the data dir is
// never a link, a FIFO or a device written through or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;

TEST(LogTest, ControlCharactersAreWrittenAsEscapesAndEverythingElseAsItIs) {
    const struct {
        std::string value, shown;
    } cases[] = {
        {"plain text, with [brackets] and 'quotes'", "plain text, with [brackets] and 'quotes'"},
        {"two\nlines", "two\\nlines"},
        {"carriage\rreturn\ttab", "carriage\\rreturn\\ttab"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"},                                 // C1 CSI in UTF-8
        {"ünïcødé ✓ \xc2\xa0", "ünïcødé ✓ \xc2\xa0"},  // U+00A0 is no control
        {"back\\slash", "back\\slash"},
    };
    eng::log::ConfigureConsoleOnly(eng::log::Level::off);
    eng::log::StartCapture(eng::log::Level::info);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(eng::log::EscapeControls(c.value), c.shown);
        eng::log::ClearCapture();
        eng::log::Info("ad_opts = ", c.value);
        ASSERT_EQ(eng::log::CapturedLines().size(), 1u);
        EXPECT_EQ(eng::log::CapturedLines()[0].text, "ad_opts = " + c.shown);
    }
    eng::log::StopCapture();
}

TEST(LogTest, AForgedLineInAValueStaysOnTheLineThatCarriesIt) {
    eng::log::SetProgramName("kinrow");  // the file is then kinrow.log
    ScratchDir dir;
    ASSERT_TRUE(eng::log::Configure(dir.path(), eng::log::Level::info, eng::log::Level::off));
    eng::log::Info(
        "Kinrow 0.1.0 starting, data dir /tmp/x\n[2099-01-01 00:00:00.000] [error] forged");
    eng::log::Flush();
    eng::log::ConfigureConsoleOnly(eng::log::Level::off);
    const std::string text = testsupport::ReadText(dir / "kinrow.log");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("/tmp/x\\n[2099"), std::string::npos) << text;
}

// Each case puts something in the log file's place; the game must refuse it at once (the child
// is ended after 5 s, which is how a blocking open shows), leave it untouched, and still log to
// the console.
TEST(LogTest, ALogFileThatIsNotARegularFileIsRefusedWithoutBlockingOrWritingThroughIt) {
    eng::log::SetProgramName("kinrow");  // the file is then kinrow.log
    const struct {
        const char* name;
        std::function<void(const ScratchDir&)> plant;
        const char* says;
    } cases[] = {
        {"symlink to a file",
         [](const ScratchDir& d) { fs::create_symlink(d / "victim", d / "data" / "kinrow.log"); },
         "symbolic link"},
        {"dangling symlink",
         [](const ScratchDir& d) { fs::create_symlink(d / "nowhere", d / "data" / "kinrow.log"); },
         "symbolic link"},
        {"FIFO", [](const ScratchDir& d) { ::mkfifo((d / "data" / "kinrow.log").c_str(), 0644); },
         "FIFO"},
        {"directory", [](const ScratchDir& d) { fs::create_directory(d / "data" / "kinrow.log"); },
         "directory"},
        {"symlink to a device",
         [](const ScratchDir& d) { fs::create_symlink("/dev/full", d / "data" / "kinrow.log"); },
         "symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        fs::create_directory(dir / "data");
        testsupport::WriteText(dir / "victim", "precious\n");
        c.plant(dir);
        const int code = testsupport::RunInChildWithin(5, [&] {
            std::string error;
            if (eng::log::Configure(dir / "data", eng::log::Level::info, eng::log::Level::off,
                                    &error))
                return 1;
            if (error.find(c.says) == std::string::npos) return 2;
            if (error.find((dir / "data" / "kinrow.log").string()) == std::string::npos) return 3;
            eng::log::Info("a line for the file");
            eng::log::Flush();
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(testsupport::ReadText(dir / "victim"), "precious\n");
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
    }
}

TEST(LogTest, RotationMovesLinksAsideWithoutWritingThroughThemAndKeepsThreeFiles) {
    eng::log::SetProgramName("kinrow");  // the file is then kinrow.log
    ScratchDir dir;
    testsupport::WriteText(dir / "victim", "precious\n");
    fs::create_symlink(dir / "victim", dir / "kinrow.1.log");
    fs::create_symlink(dir / "victim", dir / "kinrow.3.log");
    ASSERT_TRUE(eng::log::Configure(dir.path(), eng::log::Level::info, eng::log::Level::off));
    const std::string filler(100, 'x');
    // Just over two files' worth: two rotations.
    for (int i = 0; i < 2 * 2 * 1024 * 1024 / 128 + 100; ++i)
        eng::log::Info("line ", i, " ", filler);
    eng::log::Flush();
    eng::log::ConfigureConsoleOnly(eng::log::Level::off);

    EXPECT_EQ(testsupport::ReadText(dir / "victim"), "precious\n");
    for (const char* name : {"kinrow.log", "kinrow.1.log", "kinrow.2.log"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name)));
        EXPECT_LE(fs::file_size(dir / name), 2u * 1024 * 1024);
    }
    // The link that was kinrow.1.log moved up to kinrow.3.log; the oldest is dropped.
    EXPECT_TRUE(fs::is_symlink(dir / "kinrow.3.log"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "kinrow.4.log")));
    EXPECT_NE(testsupport::ReadText(dir / "kinrow.2.log").find("line 0 "), std::string::npos);
}

}  // namespace
