// The service bridge over its local agents: start-up notices, online parameters from the data
// dir's optional file, the store link and the move to the background.
#include "platform/AdSdk.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/LinkOpener.h"
#include "engine/Platform.h"
#include "support/DesktopRecorder.h"
#include "support/TestScene.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Gives each test an empty data directory of its own, makes it the desktop's directory and clears
// what the recorder noted before. Creating the AdSdk already looks for the config file there, so a
// test that wants one must call WriteConfig() before its first AdSdk::Instance().
class AdSdkTest : public SceneTest {
  protected:
    AdSdkTest() {
        // The test name keeps the directories of different tests apart. For a parameterised test
        // that name holds a slash, as in "TheBannerStepLogsAdOptsFromTheFile/value", so the path
        // can be two levels deep and needs create_directories rather than create_directory.
        dir = fs::temp_directory_path() /
              ("kinrow-adsdk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before its destructor may have left; a path that does not
        // exist is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Must come before AdSdk::Instance(), whose creation logs this directory and looks for the
        // config file in it.
        DesktopActivity::Configure(dir);
        test::ClearRecorded();
    }
    ~AdSdkTest() override {
        // The desktop lets go of the directory before it is deleted, so its setting does not name
        // a removed path.
        DesktopActivity::Configure({});
        fs::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed by the time this returns and an
    // agent can read it at once. Binary mode writes the bytes just as given, which the broken-file
    // cases rely on.
    void WriteConfig(const std::string& text) {
        std::ofstream(dir / OnlineConfigAgent::kFileName, std::ios::binary) << text;
    }
    // True when a captured line of this level begins with the prefix. Searching backwards from
    // position 0 can match only at the very start, so the same words further along a line do not
    // count.
    bool Logged(const std::string& prefix, eng::log::Level level) const {
        for (const auto& line : Lines(level))
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    fs::path dir;
};

// Creating the instance is the only action: one start and one debug switch must follow from it,
// and no pause or resume.
TEST_F(AdSdkTest, CreationStartsBothAgentsInOrder) {
    AdSdk* sdk = AdSdk::Instance();
    ASSERT_NE(sdk, nullptr);
    const auto& counts = sdk->Analytics()->GetCounts();
    EXPECT_EQ(counts.starts, 1);
    EXPECT_EQ(counts.debugSwitches, 1);
    EXPECT_EQ(counts.pauses, 0);
    EXPECT_EQ(counts.resumes, 0);
    const Strings lines = Lines();
    // The creation hook runs before the singleton base writes its own line.
    ASSERT_EQ(lines.size(), 5u);
    // Only the four agent lines are compared word for word. The fifth, written by the singleton
    // base, is covered by the size check alone.
    const Strings agentLines(lines.begin(), lines.begin() + 4);
    EXPECT_EQ(agentLines[0], "[Analytics] agent started for " + dir.string());
    EXPECT_EQ(agentLines[1], "[Analytics] debug mode True");
    EXPECT_EQ(agentLines[2], "[OnlineConfig] no online-config.json; no online parameters");
    EXPECT_EQ(agentLines[3], "[OnlineConfig] debug mode True");
}

TEST_F(AdSdkTest, PauseAndResumeEachSendOneNotice) {
    AdSdk* sdk = AdSdk::Instance();
    // Drops the lines written at creation, so the comparison below can demand the two notices and
    // nothing else.
    eng::log::ClearCapture();
    sdk->OnPause();
    sdk->OnResume();
    EXPECT_EQ(sdk->Analytics()->GetCounts().pauses, 1);
    EXPECT_EQ(sdk->Analytics()->GetCounts().resumes, 1);
    EXPECT_EQ(AllLines(), (Strings{"[Analytics] pause notice", "[Analytics] resume notice"}));
}

// One config file and what must come of it. An empty adOpts is expected both when the key is
// missing and when the whole file is refused; warned tells the two apart.
struct ConfigCase {
    const char* name;
    std::string text;
    std::string adOpts;
    bool warned;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name in its messages
// instead of the bytes of the object.
void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.name;
}

class OnlineParams : public AdSdkTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(OnlineParams, TheBannerStepLogsAdOptsFromTheFile) {
    const ConfigCase& c = GetParam();
    // Written before the instance exists, because creation is when the file gets read.
    WriteConfig(c.text);
    AdSdk* sdk = AdSdk::Instance();
    EXPECT_EQ(sdk->GetOnlineParam("ad_opts"), c.adOpts);
    EXPECT_EQ(Logged("[OnlineConfig] ", eng::log::Level::warn), c.warned);
    // With the start-up lines and any warning gone, the banner's line has to be the only one left.
    eng::log::ClearCapture();
    sdk->ShowBanner();
    EXPECT_EQ(Lines(), Strings{"ad_opts = " + c.adOpts});
}

// A file is taken whole or not at all: "oneBadMember" has a good ad_opts, yet the null beside it
// makes the result empty. "deep" nests 200000 brackets and must end in a warning, not in an
// exhausted stack. "oversized" is well-formed JSON, refused for its value of 71680 characters.
// "unicode" expects the escape as the two UTF-8 bytes c3 a9.
INSTANTIATE_TEST_SUITE_P(
    Files, OnlineParams,
    ::testing::Values(
        ConfigCase{"value", R"({"ad_opts":"banner=off","other":"x"})", "banner=off", false},
        ConfigCase{"otherKeysOnly", R"({"other":"x"})", "", false},
        ConfigCase{"emptyObject", "{}", "", false},
        ConfigCase{"emptyValue", R"({"ad_opts":""})", "", false},
        ConfigCase{"unicode", R"({"ad_opts":"caf\u00e9"})", "caf\xc3\xa9", false},
        ConfigCase{"emptyFile", "", "", true}, ConfigCase{"notJson", "ad_opts = 1", "", true},
        ConfigCase{"truncated", R"({"ad_opts":"x")", "", true},
        ConfigCase{"array", R"(["ad_opts","x"])", "", true},
        ConfigCase{"number", R"({"ad_opts":1})", "", true},
        ConfigCase{"nested", R"({"ad_opts":{"a":"b"}})", "", true},
        ConfigCase{"oneBadMember", R"({"ad_opts":"x","n":null})", "", true},
        ConfigCase{"deep", std::string(200000, '['), "", true},
        ConfigCase{"oversized", R"({"ad_opts":")" + std::string(70 * 1024, 'a') + R"("})", "",
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// What is wrong with the file is said in words that follow its name; a FIFO is refused unread
// (opening it must not wait for a writer) and so is a device.
TEST_F(AdSdkTest, AConfigThatIsNoObjectOfStringsIsReadAsEmptySayingWhy) {
    // Each entry builds the bad file at the given path and names the words the warning must use
    // for it.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    } cases[] = {
        {"directory", [](const fs::path& at) { fs::create_directories(at); },
         "is not a regular file"},
        {"fifo", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); }, "is not a regular file"},
        {"device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         "is not a regular file"},
        {"array", [](const fs::path& at) { std::ofstream(at) << "[1]"; }, "is not a JSON object"},
        {"string", [](const fs::path& at) { std::ofstream(at) << R"("ad_opts")"; },
         "is not a JSON object"},
        {"number member", [](const fs::path& at) { std::ofstream(at) << R"({"ad_opts":1})"; },
         "is not a JSON object of strings (member \"ad_opts\" is a number)"},
        {"not json", [](const fs::path& at) { std::ofstream(at) << "ad_opts = 1"; },
         "is not valid JSON (at byte 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / OnlineConfigAgent::kFileName;
        // The previous case may have left a directory, a FIFO or a link under this name.
        // remove_all copes with each of them, and for the link it deletes the link itself, not the
        // device behind it.
        fs::remove_all(file);
        c.make(file);
        eng::log::ClearCapture();
        // A new agent for each case reads the file afresh, without going through the AdSdk
        // singleton.
        OnlineConfigAgent agent;
        agent.updateOnlineConfig(*DesktopActivity::Current());
        EXPECT_EQ(agent.getConfigParams(*DesktopActivity::Current(), "ad_opts"), "");
        // Comparing the whole list also proves that there is just one warning per file.
        EXPECT_EQ(Lines(eng::log::Level::warn),
                  Strings{"[OnlineConfig] " + file.string() + " " + c.says +
                          "; no online parameters are used"});
    }
}

TEST_F(AdSdkTest, TheStorePageLinkCarriesThePackageIdentifier) {
    AdSdk::Instance()->ShowRate();
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, AdSdk::StoreLink());
    EXPECT_EQ(AdSdk::StoreLink().rfind("market://details?id=", 0), 0u);
    // The link must be longer than its fixed part, so an empty identifier would fail here.
    EXPECT_GT(AdSdk::StoreLink().size(), std::string("market://details?id=").size());
}

// The desktop's link opener stood in for by a script that takes or refuses each scheme, as a
// desktop with or without a handler for it would, and notes every link it is given.
struct StoreLinkCase {
    const char* name;
    // Decides the script's exit code for market: links, 0 when true and 4 when false;
    // centreHandled does the same for appstream: links.
    bool marketHandled;
    bool centreHandled;
    int offered;  // links given to the opener
    eng::log::Level level;
    // Opening words of the expected log line. The store link follows directly, hence the space at
    // the end.
    const char* says;
};

void PrintTo(const StoreLinkCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreLinkOnADesktop : public AdSdkTest, public ::testing::WithParamInterface<StoreLinkCase> {
  protected:
    // Runs before the base destructor deletes the directory, so the hook is gone before the script
    // it would start.
    ~StoreLinkOnADesktop() override { eng::Platform::SetHooks({}); }
    // Writes a shell script that appends its argument to the "offered" file and then exits by
    // scheme: 0 for a handled link, 4 for a refused one, 2 for a scheme it does not know.
    void InstallOpener(bool market, bool centre) {
        const fs::path script = dir / "opener";
        // The temporary stream closes at the end of this statement. That matters because Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '"
                              << (dir / "offered").string()
                              << "'\ncase \"$1\" in\n  market:*) exit " << (market ? 0 : 4)
                              << ";;\n  appstream:*) exit " << (centre ? 0 : 4)
                              << ";;\nesac\nexit 2\n";
        fs::permissions(script, fs::perms::owner_all);
        // The script path is captured by value, since the hook outlives this call. Run() reports
        // the reason for a failure through why.
        eng::Platform::SetHooks({{}, [script](const std::string& url, std::string& why) {
                                     return eng::LinkOpener::Run(script.string(), url, why);
                                 }});
    }
    std::string InstalledOpener() const { return (dir / "opener").string(); }
    // Links in the order the script received them; if it never ran there is no file and the list
    // is empty.
    Strings Offered() const {
        Strings lines;
        std::ifstream in(dir / "offered");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_P(StoreLinkOnADesktop, TheStoreLinkComesFirstThenTheSoftwareCentreAndTheLogSaysWhich) {
    const StoreLinkCase& c = GetParam();
    InstallOpener(c.marketHandled, c.centreHandled);
    AdSdk::Instance()->ShowRate();
    // The checks below read what the script and the log were left with, so they have to follow
    // this wait.
    eng::Platform::WaitForOpeners();
    const Strings both = {AdSdk::StoreLink(), AdSdk::SoftwareCentreLink()};
    // With offered = 1 only the store link may appear; with 2 the software centre's link follows
    // it. The second link is thus tried only after the first was refused.
    EXPECT_EQ(Offered(), Strings(both.begin(), both.begin() + c.offered));
    EXPECT_EQ(AdSdk::SoftwareCentreLink(), "appstream://" + AdSdk::StoreLink().substr(20));
    // Builds one of three sentences. One offer gives "Opened the store page" and the store link. A
    // handled second offer gives "No handler took", the store link, "; opened the software
    // centre's page" and its link. Two refusals join both links with "nor" and add the script's
    // path and exit code 4.
    const std::string expected =
        std::string(c.says) + AdSdk::StoreLink() +
        (c.offered == 1
             ? ""
             : (c.marketHandled || c.centreHandled ? "; opened the software centre's page "
                                                   : " nor ") +
                   AdSdk::SoftwareCentreLink() +
                   (c.marketHandled || c.centreHandled
                        ? ""
                        : " (" + InstalledOpener() + " ended with exit code 4)"));
    const Strings lines = Lines(c.level);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    // Only a page that did not open is the player's to hear of.
    const bool opened = c.marketHandled || c.centreHandled;
    EXPECT_EQ(scene.Notices()->TakePosted(), opened ? Strings{} : Strings{kStorePageNotice});
}

INSTANTIATE_TEST_SUITE_P(
    AdSdk, StoreLinkOnADesktop,
    ::testing::Values(StoreLinkCase{"storeHandled", true, false, 1, eng::log::Level::info,
                                    "Opened the store page "},
                      StoreLinkCase{"softwareCentre", false, true, 2, eng::log::Level::info,
                                    "No handler took "},
                      StoreLinkCase{"neither", false, false, 2, eng::log::Level::warn,
                                    "Could not open the store page "}),
    [](const auto& info) { return std::string(info.param.name); });

// A desktop without the opener at all: the warning says so, not only that the page did not open.
TEST_F(AdSdkTest, WithoutAnOpenerOnThePathTheWarningSaysItWasNotFound) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir.c_str(), 1);
    // The bare program name has to be looked up on PATH, which now holds only the test's
    // directory, where no such program exists.
    eng::Platform::SetHooks({{}, [](const std::string& url, std::string& why) {
                                 return eng::LinkOpener::Run(eng::LinkOpener::kProgram, url, why);
                             }});
    AdSdk::Instance()->ShowRate();
    // PATH may be restored only after the wait; an opener still starting could otherwise find the
    // real program and open a page.
    eng::Platform::WaitForOpeners();
    eng::Platform::SetHooks({});
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(Lines(eng::log::Level::warn),
              Strings{"Could not open the store page " + AdSdk::StoreLink() + " nor " +
                      AdSdk::SoftwareCentreLink() + " (xdg-open was not found)"});
}

TEST_F(AdSdkTest, SentToBackMovesTheGameToTheBackgroundAndBannersShowNothing) {
    eng::Node& dialog = scene.CreateNode("Dialog");
    AdSdk* sdk = AdSdk::Instance();
    // Counted once the AdSdk exists, so only nodes added by the two calls below could change it.
    const std::size_t roots = scene.RootCount();
    sdk->SentToBack();
    sdk->ShowInterstitial();
    EXPECT_EQ(test::DesktopRecorder::Get().backgroundRequests, 1);
    // Going to the background leaves an open dialog as it was.
    EXPECT_TRUE(dialog.ActiveSelf());
    EXPECT_EQ(scene.RootCount(), roots);
}

}  // namespace
