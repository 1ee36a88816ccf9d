// Long simulator runs: the decision-time percentiles come from a histogram of fixed size (close to
// the exact values), the memory used does not grow with the number of rounds, and a terminal
// shows how far the run has got while a file or a pipe gets nothing.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <random>

#include "app/DecisionHistogram.h"
#include "app/SimMatch.h"
#include "app/SimProgress.h"
#include "support/KinrowProcess.h"

namespace {

using namespace std::chrono_literals;

TEST(DecisionHistogramTest, PercentilesAreWithinHalfAPercentOfTheExactNearestRank) {
    std::mt19937 random(7);
    auto spread = [&](int n, double low, double high) {
        std::vector<double> v;
        std::uniform_real_distribution<double> exponent(std::log(low), std::log(high));
        for (int i = 0; i < n; ++i)
            v.push_back(std::exp(exponent(random)));
        return v;
    };
    std::vector<double> steps;
    for (int i = 1; i <= 1000; ++i)
        steps.push_back(i * 0.25);
    const struct {
        const char* name;
        std::vector<double> samples;
    } cases[] = {
        {"one sample", {0.681}},
        {"all equal", std::vector<double>(5000, 12.5)},
        {"two values", {1.0, 1000.0}},
        {"steps", steps},
        {"sub-microsecond to 50 ms", spread(200000, 0.3, 50000.0)},
        {"a narrow band", spread(100000, 0.6, 0.7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecisionHistogram histogram;
        for (double v : c.samples)
            histogram.Add(v);
        std::vector<double> sorted = c.samples;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(histogram.Count(), sorted.size());
        for (double fraction : {0.0, 0.01, 0.5, 0.9, 0.99, 1.0}) {
            const double exact = SimMatch::Percentile(sorted, fraction);
            EXPECT_NEAR(histogram.Percentile(fraction), exact,
                        exact * (DecisionHistogram::kRelativeError + 1e-9))
                << "at " << fraction;
        }
    }
    EXPECT_EQ(DecisionHistogram().Percentile(0.5), 0.0);
}

// The peak resident size of a whole `kinrow sim` run of `games` rounds, in KiB.
long PeakKibOfASimRun(int games) {
    TempDir scratch;
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        // Under AddressSanitizer, freed memory is held back in a quarantine that grows with the
        // allocations made; without it the run's own use shows.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + ":quarantine_size_mb=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        ::setenv("HOME", scratch.path().c_str(), 1);
        ::alarm(kKinrowRunSeconds * 2);
        const std::string binary = KinrowBinary();
        const std::string rounds = std::to_string(games);
        // A fixed number of threads: the rounds that may wait to be written grow with it.
        ::execl(binary.c_str(), binary.c_str(), "sim", "--level", "1", "--games", rounds.c_str(),
                "--seed", "1", "--jobs", "4", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return usage.ru_maxrss;
}

TEST(SimScale, AMillionRoundsUseNoMoreMemoryThanTenThousand) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator has a memory picture of its own, and a million rounds under it
    // take minutes: the measure is taken in the ordinary build.
    GTEST_SKIP() << "memory is measured without AddressSanitizer";
#endif
    const long small = PeakKibOfASimRun(10'000);
    const long large = PeakKibOfASimRun(1'000'000);
    // Keeping every decision time would add about 27 MB (3.4 million of them) here.
    EXPECT_LE(large, small + small / 10 + 1024) << small << " KiB against " << large << " KiB";
}

TEST(SimProgressTest, TheLineTellsRoundsRateAndTimeLeft) {
    const struct {
        long long done, total;
        std::chrono::milliseconds elapsed;
        const char* line;
    } cases[] = {
        {120000, 1000000, 3000ms,
         "kinrow sim: 120000 of 1000000 rounds, 40000 rounds/s, 22 s left"},
        {10, 100000, 1000ms, "kinrow sim: 10 of 100000 rounds, 10 rounds/s, 2 h 46 min left"},
        {600, 6000, 500ms, "kinrow sim: 600 of 6000 rounds, 1200 rounds/s, 5 s left"},
        {1000, 61000, 1000ms, "kinrow sim: 1000 of 61000 rounds, 1000 rounds/s, 1 min 0 s left"},
        {0, 10, 0ms, "kinrow sim: 0 of 10 rounds, 0 rounds/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimProgress::Line(c.done, c.total, c.elapsed), c.line);
}

TEST(SimProgressTest, DrawsInPlaceAtMostTwiceASecondAndOnlyOnATerminal) {
    const auto start = SimProgress::Clock::time_point{};
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "no terminal");
        std::ostringstream err;
        SimProgress progress(err, terminal, 1000, start);
        progress.Update(100, start + 400ms);  // too early
        progress.Update(200, start + 500ms);
        progress.Update(300, start + 900ms);  // within half a second of the last
        progress.Update(400, start + 1000ms);
        progress.Finish();
        if (!terminal) {
            EXPECT_EQ(err.str(), "");
            continue;
        }
        const std::string first = "kinrow sim: 200 of 1000 rounds, 400 rounds/s, 2 s left";
        const std::string second = "kinrow sim: 400 of 1000 rounds, 400 rounds/s, 2 s left";
        EXPECT_EQ(err.str(),
                  "\r" + first + "\r" + second + "\r" + std::string(second.size(), ' ') + "\r");
    }
}

// The whole program on a pseudo-terminal: the line shows, and is redrawn, while a long run goes
// on (it is stopped once seen). With stderr in a file, stderr stays empty.
TEST(SimScale, ATerminalShowsProgressAndAFileGetsNothing) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(kKinrowRunSeconds);
        const std::string binary = KinrowBinary();
        ::execl(binary.c_str(), binary.c_str(), "sim", "--level", "1", "--games", "100000000",
                "--seed", "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    const auto lines = [&] { return std::count(shown.begin(), shown.end(), '\r'); };
    for (ssize_t n; lines() < 2 && (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, std::size_t(n));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    ASSERT_EQ(lines(), 2) << shown;
    EXPECT_EQ(shown.rfind("\rkinrow sim: ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" of 100000000 rounds, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" rounds/s, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" left"), std::string::npos) << shown;

    TempDir scratch;
    const auto run =
        RunKinrow({"sim", "--level", "1", "--games", "2000", "--seed", "1"}, "", scratch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("{\"games\":2000,", 0), 0u);
}

}  // namespace
