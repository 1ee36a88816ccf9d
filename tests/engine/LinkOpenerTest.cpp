// Opening links: the desktop's opener run with no shell and its answer read from its exit code,
// and the offer of several links in order on a worker thread that never holds up the caller.
#include "engine/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/Platform.h"
#include "support/DesktopRecorder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own for scripts and their output, and takes both the hooks
// and the directory away afterwards.
class LinkOpenerTest : public ::testing::Test {
  protected:
    LinkOpenerTest() {
        // mkdtemp writes the unique name over the six X characters in place, so it needs a
        // writable string. It returns that same buffer, which dir copies before pattern is gone.
        std::string pattern = (fs::temp_directory_path() / "kinrow-opener-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~LinkOpenerTest() override {
        // The hooks outlive the test that set them and may refer to its locals, so they are
        // cleared here.
        eng::Platform::SetHooks({});
        fs::remove_all(dir);
    }
    // An opener that writes its arguments, one a line, to `args` and exits with `code`.
    fs::path Opener(int code) {
        // The exit code is part of the name, so openers with different codes stand side by side
        // and a second call with the same code gives the same path, which the expected messages
        // below rely on.
        const fs::path script = dir / ("opener-" + std::to_string(code));
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (dir / "args").string() << "'\nexit " << code << "\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    // Returns the whole file with its newlines, or an empty string if no opener has written it.
    std::string Args() const {
        std::ifstream in(dir / "args");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(LinkOpenerTest, TheOpenersExitCodeSaysWhetherAHandlerTookTheLink) {
    std::string why;
    EXPECT_TRUE(eng::LinkOpener::Run(Opener(0).string(), "appstream://com.kinrow.game", why));
    EXPECT_EQ(Args(), "appstream://com.kinrow.game\n");
    for (int refused : {1, 3, 4}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(eng::LinkOpener::Run(Opener(refused).string(), "market://details?id=x", why));
        EXPECT_EQ(why,
                  Opener(refused).string() + " ended with exit code " + std::to_string(refused));
    }
    // This path is never created, so the failure comes from starting the opener and not from an
    // exit code, and the reason is worded differently.
    const std::string missing = (dir / "no-such-opener").string();
    EXPECT_FALSE(eng::LinkOpener::Run(missing, "market://x", why));
    EXPECT_EQ(why, missing + " was not found");
}

// An opener that never ends is stopped when the program ends, and reaped: no process of it is
// left, running or as a zombie. One that ignores the polite request is killed.
TEST_F(LinkOpenerTest, AnOpenerThatHangsIsStoppedAndReapedWhenTheProgramEnds) {
    for (const char* trap : {"", "trap '' TERM\n"}) {
        SCOPED_TRACE(*trap ? "ignores TERM" : "plain");
        const fs::path script = dir / "hanging";
        const fs::path pidFile = dir / "pid";
        fs::remove(pidFile);
        // The script writes its process id to pid.tmp and then renames it, so once the pid file
        // exists it holds the whole number. The loop at the end keeps the script running until it
        // is stopped.
        std::ofstream(script) << "#!/bin/sh\n"
                              << trap << "echo $$ > '" << (dir / "pid.tmp").string() << "'\nmv '"
                              << (dir / "pid.tmp").string() << "' '" << pidFile.string()
                              << "'\nwhile :; do sleep 1; done\n";
        ::chmod(script.c_str(), 0755);
        // The script's path is captured by value, since the hook is stored and called from a
        // worker thread.
        eng::Platform::SetHooks({{}, [script](const std::string& url, std::string& why) {
                                     return eng::LinkOpener::Run(script.string(), url, why);
                                 }});
        std::promise<std::string> answer;
        eng::Platform::OpenFirstUrl(
            {"market://x"}, [&](const std::string&, const std::string& w) { answer.set_value(w); });
        // Waits at most 500 times 10 ms, about 5 s, for the script to start. Without this the
        // openers could be ended before there is a process to stop.
        for (int i = 0; i < 500 && !fs::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(pidFile));
        pid_t pid = 0;
        std::ifstream(pidFile) >> pid;
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, 0), 0) << "the opener is not running";

        const auto start = std::chrono::steady_clock::now();
        eng::Platform::EndOpeners();
        const auto took = std::chrono::steady_clock::now() - start;
        // The limit holds for both scripts, so it includes the time given to the polite request
        // before the one that ignores it is killed.
        EXPECT_LT(took, std::chrono::seconds(3));
        // Signal 0 delivers nothing and only asks whether the process exists. A zombie still
        // exists, so failing with ESRCH shows that the process was reaped as well as stopped.
        EXPECT_EQ(::kill(pid, 0), -1) << "the opener is still there";
        EXPECT_EQ(errno, ESRCH);
        // The answer callback refers to the local promise, so the worker has to be done before the
        // promise goes away. It also makes the check below final, as no answer can come later.
        eng::Platform::WaitForOpeners();
        // Its answer came after the end, so nobody was told.
        EXPECT_EQ(answer.get_future().wait_for(std::chrono::milliseconds(0)),
                  std::future_status::timeout);
    }
}

TEST_F(LinkOpenerTest, TheLinkReachesTheOpenerAsOneArgumentWithNoShellBetween) {
    // The space, semicolon, quotes, command substitution and newline would each mean something to
    // a shell, and a shell that read them would create ran or ran2.
    const std::string link = "market://details?id=a b;touch '" + (dir / "ran").string() +
                             "' $(touch " + (dir / "ran2").string() + ")\nnext";
    std::string why;
    EXPECT_TRUE(eng::LinkOpener::Run(Opener(0).string(), link, why));
    // The script prints each argument on a line of its own, so the link plus one newline means it
    // arrived whole. A link split at its spaces would have newlines in their place.
    EXPECT_EQ(Args(), link + "\n");
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_FALSE(fs::exists(dir / "ran2"));
}

TEST_F(LinkOpenerTest, LinksAreOfferedInOrderUntilOneIsTakenWithoutHoldingUpTheCaller) {
    std::mutex mutex;
    std::vector<std::string> offered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    eng::Platform::SetHooks({{}, [&](const std::string& url, std::string&) {
                                 // Blocks before anything is recorded, so the test can look at the
                                 // state in which the first link has no result yet.
                                 released.wait();
                                 std::lock_guard lock(mutex);
                                 offered.push_back(url);
                                 // Takes the second link only. The third must then never be
                                 // offered, which the final list of two shows.
                                 return url.rfind("second", 0) == 0;
                             }});
    std::promise<std::string> answer;
    test::ClearRecorded();
    eng::Platform::OpenFirstUrl(
        {"first://a", "second://b", "third://c"},
        [&](const std::string& taken, const std::string&) { answer.set_value(taken); });
    // The opener is still waiting for its handler, and the caller is already on its way.
    auto answered = answer.get_future();
    // A wait of zero only polls, so this does not block on a handler that is itself waiting for
    // the release below.
    EXPECT_EQ(answered.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, "first://a");
    release.set_value();
    // The worker is finished after this, so offered can be read without the mutex.
    eng::Platform::WaitForOpeners();
    EXPECT_EQ(answered.get(), "second://b");
    EXPECT_EQ(offered, (std::vector<std::string>{"first://a", "second://b"}));
}

TEST_F(LinkOpenerTest, NoneTakenAnswersEmptyAndWithoutAnOpenerTheAnswerComesAtOnce) {
    eng::Platform::SetHooks({{}, [](const std::string&, std::string& why) {
                                 why = "refused";
                                 return false;
                             }});
    std::string taken = "unset";
    std::string reason;
    eng::Platform::OpenFirstUrl({"a://1", "b://2"},
                                [&](const std::string& t, const std::string& w) {
                                    taken = t;
                                    reason = w;
                                });
    // The answer writes to plain locals, so they are read only after the worker is done.
    eng::Platform::WaitForOpeners();
    EXPECT_EQ(taken, "");
    EXPECT_EQ(reason, "refused");

    eng::Platform::SetHooks({});
    // Set back from the earlier empty result, so that an empty string below can only come from the
    // new answer.
    taken = "unset";
    eng::Platform::OpenFirstUrl({"a://1"},
                                [&](const std::string& t, const std::string&) { taken = t; });
    EXPECT_EQ(taken, "");  // no worker, no wait
}

TEST_F(LinkOpenerTest, AnswersAfterTheProgramBeganToEndAreDropped) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    eng::Platform::SetHooks({{}, [released](const std::string&, std::string&) {
                                 released.wait();
                                 return true;
                             }});
    bool answered = false;
    eng::Platform::OpenFirstUrl({"a://1"},
                                [&](const std::string&, const std::string&) { answered = true; });
    // This returns while the handler is still blocked, so it does not wait for it. Only afterwards
    // is the link taken, and that late success is what must be dropped.
    eng::Platform::EndOpeners();
    release.set_value();
    eng::Platform::WaitForOpeners();
    EXPECT_FALSE(answered);

    // A link offered after that is answered again.
    eng::Platform::OpenFirstUrl({"a://2"},
                                [&](const std::string&, const std::string&) { answered = true; });
    // The future was released above and stays ready, so the same hook now returns true without
    // blocking.
    eng::Platform::WaitForOpeners();
    EXPECT_TRUE(answered);
}

}  // namespace
