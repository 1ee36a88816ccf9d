// Opening links: the desktop's opener run with no shell and its answer read from its exit code,
// and the offer of several links in order on a worker thread that never holds up the caller.
#include "engine/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

#include "engine/Platform.h"
#include "support/DesktopRecorder.h"

namespace {

namespace fs = std::filesystem;

class LinkOpenerTest : public ::testing::Test {
  protected:
    LinkOpenerTest() {
        std::string pattern = (fs::temp_directory_path() / "kinrow-opener-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~LinkOpenerTest() override {
        eng::Platform::SetHooks({});
        fs::remove_all(dir);
    }
    // An opener that writes its arguments, one a line, to `args` and exits with `code`.
    fs::path Opener(int code) {
        const fs::path script = dir / ("opener-" + std::to_string(code));
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (dir / "args").string() << "'\nexit " << code << "\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    std::string Args() const {
        std::ifstream in(dir / "args");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(LinkOpenerTest, TheOpenersExitCodeSaysWhetherAHandlerTookTheLink) {
    EXPECT_TRUE(eng::LinkOpener::Run(Opener(0).string(), "appstream://com.kinrow.game"));
    EXPECT_EQ(Args(), "appstream://com.kinrow.game\n");
    for (int refused : {1, 3, 4}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(eng::LinkOpener::Run(Opener(refused).string(), "market://details?id=x"));
    }
    EXPECT_FALSE(eng::LinkOpener::Run((dir / "no-such-opener").string(), "market://x"));
}

TEST_F(LinkOpenerTest, TheLinkReachesTheOpenerAsOneArgumentWithNoShellBetween) {
    const std::string link = "market://details?id=a b;touch '" + (dir / "ran").string() +
                             "' $(touch " + (dir / "ran2").string() + ")\nnext";
    EXPECT_TRUE(eng::LinkOpener::Run(Opener(0).string(), link));
    EXPECT_EQ(Args(), link + "\n");
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_FALSE(fs::exists(dir / "ran2"));
}

TEST_F(LinkOpenerTest, LinksAreOfferedInOrderUntilOneIsTakenWithoutHoldingUpTheCaller) {
    std::mutex mutex;
    std::vector<std::string> offered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    eng::Platform::SetHooks({{}, [&](const std::string& url) {
                                 released.wait();
                                 std::lock_guard lock(mutex);
                                 offered.push_back(url);
                                 return url.rfind("second", 0) == 0;
                             }});
    std::promise<std::string> answer;
    test::ClearRecorded();
    eng::Platform::OpenFirstUrl({"first://a", "second://b", "third://c"},
                                [&](const std::string& taken) { answer.set_value(taken); });
    // The opener is still waiting for its handler, and the caller is already on its way.
    auto answered = answer.get_future();
    EXPECT_EQ(answered.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_EQ(test::DesktopRecorder::Get().lastOfferedUrl, "first://a");
    release.set_value();
    eng::Platform::WaitForOpeners();
    EXPECT_EQ(answered.get(), "second://b");
    EXPECT_EQ(offered, (std::vector<std::string>{"first://a", "second://b"}));
}

TEST_F(LinkOpenerTest, NoneTakenAnswersEmptyAndWithoutAnOpenerTheAnswerComesAtOnce) {
    eng::Platform::SetHooks({{}, [](const std::string&) { return false; }});
    std::string taken = "unset";
    eng::Platform::OpenFirstUrl({"a://1", "b://2"}, [&](const std::string& t) { taken = t; });
    eng::Platform::WaitForOpeners();
    EXPECT_EQ(taken, "");

    eng::Platform::SetHooks({});
    taken = "unset";
    eng::Platform::OpenFirstUrl({"a://1"}, [&](const std::string& t) { taken = t; });
    EXPECT_EQ(taken, "");  // no worker, no wait
}

TEST_F(LinkOpenerTest, AnswersAfterTheProgramBeganToEndAreDropped) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    eng::Platform::SetHooks({{}, [released](const std::string&) {
                                 released.wait();
                                 return true;
                             }});
    bool answered = false;
    eng::Platform::OpenFirstUrl({"a://1"}, [&](const std::string&) { answered = true; });
    eng::Platform::EndOpeners();
    release.set_value();
    eng::Platform::WaitForOpeners();
    EXPECT_FALSE(answered);

    // A link offered after that is answered again.
    eng::Platform::OpenFirstUrl({"a://2"}, [&](const std::string&) { answered = true; });
    eng::Platform::WaitForOpeners();
    EXPECT_TRUE(answered);
}

}  // namespace
