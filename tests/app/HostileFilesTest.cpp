// Things put in the way of the files the game writes: a link, a FIFO or a device in place of the
// log, the lock or a screenshot, a full disk under a screenshot, the lock file deleted while a game
// runs. Nothing is written through, nothing blocks, and the game either plays or says why not.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

#include <functional>

#include "support/KinrowProcess.h"

namespace {

namespace fs = std::filesystem;

const std::string kVictimText = "precious, not to be touched\n";

class HostileFiles : public ::testing::Test {
  protected:
    HostileFiles() {
        fs::create_directories(data);
        std::ofstream(victim) << kVictimText;
    }
    ProcessResult Script(const std::string& script,
                         const std::function<void()>& beforeExec = {}) const {
        return RunKinrow(
            {"--headless", "--data-dir", data.string(), "--seed", "7", "--script", "-"}, script,
            scratch, {}, beforeExec);
    }
    // Names in `folder` that start with a dot: a temporary file left behind would show here.
    static std::vector<std::string> HiddenFiles(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind('.', 0) == 0)
                out.push_back(entry.path().filename());
        return out;
    }

    TempDir scratch;
    fs::path data = scratch.path() / "data";
    fs::path victim = scratch.path() / "victim";
};

struct ShotCase {
    const char* name;
    std::function<void(const fs::path& target, const fs::path& victim)> plant;
    const char* says;  // empty: the screenshot is saved
    bool diskFull = false;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenshotTarget : public HostileFiles, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ScreenshotTarget, IsWrittenWholeOrRefusedWithExitThreeNamingTheLine) {
    const ShotCase& c = GetParam();
    fs::path target = scratch.path() / "shots" / "menu.png";
    fs::create_directories(target.parent_path());
    if (c.plant) c.plant(target, victim);
    if (std::string(c.name) == "devFull") target = "/dev/full";
    const auto limitFileSize = [] {
        // A disk with 20 KB to spare; the game's picture of the menu is larger.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 20000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const auto run = Script("tick 2\nscreenshot " + target.string() + "\nstate\n",
                            c.diskFull ? std::function<void()>(limitFileSize) : nullptr);

    EXPECT_EQ(ReadAll(victim), kVictimText);
    EXPECT_EQ(HiddenFiles(target.parent_path()), std::vector<std::string>{});
    if (*c.says == '\0') {
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(ReadAll(target).substr(1, 3), "PNG");
        return;
    }
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");  // the state after it never ran
    EXPECT_EQ(run.err.rfind("stdin:2: screenshot " + target.string() + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    if (c.diskFull) {
        EXPECT_FALSE(fs::exists(target)) << "a truncated picture was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planted, ScreenshotTarget,
    ::testing::Values(
        ShotCase{"replacesAFile",
                 [](const fs::path& t, const fs::path&) { std::ofstream(t) << "old"; }, ""},
        ShotCase{"symlinkToAFile",
                 [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); },
                 "symbolic link"},
        ShotCase{"fifo", [](const fs::path& t, const fs::path&) { ::mkfifo(t.c_str(), 0644); },
                 "FIFO"},
        ShotCase{"directory", [](const fs::path& t, const fs::path&) { fs::create_directory(t); },
                 "directory"},
        ShotCase{"devFull", nullptr, "device"},
        ShotCase{"fullDisk", nullptr, "File too large", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlantCase {
    const char* name;
    const char* file;  // in the data dir
    std::function<void(const fs::path& at, const fs::path& scratch)> plant;
    bool logRefused;
};

void PrintTo(const PlantCase& c, std::ostream* os) {
    *os << c.name;
}

class PlantedInTheDataDir : public HostileFiles, public ::testing::WithParamInterface<PlantCase> {};

// The game plays either way (each run is stopped after two minutes, which is how a blocking open
// would show); whatever was planted is left as it was and nothing is written through it.
TEST_P(PlantedInTheDataDir, IsNeitherFollowedNorWaitedOnAndTheGamePlays) {
    const PlantCase& c = GetParam();
    c.plant(data / c.file, scratch.path());
    const auto run = Script("tick 2\nstate\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("UIMenu"), std::string::npos) << run.out;
    EXPECT_EQ(ReadAll(victim), kVictimText);
    EXPECT_FALSE(fs::exists(scratch.path() / "created-through-a-link"));
    if (c.logRefused) {
        EXPECT_NE(run.err.find("the log file cannot be written"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find((data / c.file).string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the log goes to the console only"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedInTheDataDir,
    ::testing::Values(
        PlantCase{
            "logLinkToAFile", "kinrow.log",
            [](const fs::path& at, const fs::path& s) { fs::create_symlink(s / "victim", at); },
            true},
        PlantCase{"logDanglingLink", "kinrow.log",
                  [](const fs::path& at, const fs::path& s) {
                      fs::create_symlink(s / "created-through-a-link", at);
                  },
                  true},
        PlantCase{"logFifo", "kinrow.log",
                  [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }, true},
        PlantCase{"logLinkToADevice", "kinrow.log",
                  [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/full", at); },
                  true},
        PlantCase{
            "lockLinkToAFile", "kinrow.lock",
            [](const fs::path& at, const fs::path& s) { fs::create_symlink(s / "victim", at); },
            false},
        PlantCase{"lockDanglingLink", "kinrow.lock",
                  [](const fs::path& at, const fs::path& s) {
                      fs::create_symlink(s / "created-through-a-link", at);
                  },
                  false},
        PlantCase{"lockFifo", "kinrow.lock",
                  [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An online parameter is a value from outside: a line break and terminal controls in it are
// written as escapes, so it cannot forge a line of the log or drive a terminal that shows it.
TEST_F(HostileFiles, AnOnlineParameterCannotForgeALogLine) {
    std::ofstream(data / "online-config.json")
        << R"({"ad_opts":"x\n[2099-01-01 00:00:00.000] [error] forged\u001b[2J"})";
    const auto run = RunKinrow({"--headless", "--data-dir", data.string(), "--seed", "7",
                                "--log-level", "info", "--script", "-"},
                               "tick 1\n", scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadAll(data / "kinrow.log");
    EXPECT_NE(log.find("ad_opts = x\\n[2099-01-01 00:00:00.000] [error] forged\\x1b[2J\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("\n[2099"), std::string::npos) << "a forged line";
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_NE(run.err.find("ad_opts = x\\n[2099"), std::string::npos) << run.err;
}

// A file size limit (`ulimit -f`, which leaves SIGXFSZ at its default) under a game whose saves
// and log go past it: the game is not killed; the writes fail as on a full disk, the menu says
// so, play goes on and the run ends as usual.
TEST_F(HostileFiles, AFileSizeLimitIsAFullDiskNotTheEndOfTheGame) {
    ASSERT_EQ(Script("tick 2\n").exitCode, 0);  // the first run makes the database
    const auto limit = rlim_t(fs::file_size(data / "prefs.sqlite3"));
    std::string script = "tick 2\nclick UIMenu/Options\nwait 0.5\n";
    for (int i = 0; i < 41; ++i)
        script += "click UITipOptions/Music\nwait 0.1\n";
    script += "key back\nwait 0.5\ndump UIMenu/SaveNotice/Dismiss/Reason\nstate\n";
    const auto run = Script(script, [limit] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit room {};
        room.rlim_cur = room.rlim_max = limit;
        ::setrlimit(RLIMIT_FSIZE, &room);
    });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_NE(lines[0].find(R"("text":"The disk is full")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("dialogs":["UIMenu"])"), std::string::npos) << lines[1];
    EXPECT_NE(run.err.find("could not be saved before the end"), std::string::npos) << run.err;
}

TEST_F(HostileFiles, DeletingTheLockFileWhileAGameRunsDoesNotLetASecondOneIn) {
    // The first game waits on its script pipe while the second one tries the same dir.
    HeldGame first(data, scratch.path());
    ASSERT_NE(first.FirstState().find("UIMenu"), std::string::npos) << first.FirstState();

    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find("lock") != std::string::npos)
            fs::remove(entry.path(), ignored);
    const auto second = Script("tick 1\n");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;

    EXPECT_EQ(first.Finish(), 0);  // the first game's script ends
    EXPECT_EQ(Script("tick 1\n").exitCode, 0);
}

}  // namespace
