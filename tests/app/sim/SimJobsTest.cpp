// The simulator on several threads: the rounds, their trace, the tally and the log lines are the
// same for any number of threads, and each round's random stream comes from the seed and the
// round's number alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimCommand.h"
#include "app/SimRunner.h"
#include "engine/Log.h"
#include "support/KinrowProcess.h"
#include "support/SimInProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The summary without the fields that time the run, which no two runs share.
Json Tally(const std::string& out) {
    Json summary = Json::parse(out);
    // A name that is absent is skipped without an error, so a timing field added to the summary
    // but not listed here stays in the tally and makes two runs compare unequal.
    for (const char* timed : {"decision_us_p50", "decision_us_p99", "o_decision_us_p50",
                              "o_decision_us_p99", "o_decision_us_max", "rounds_per_second"})
        summary.erase(timed);
    return summary;
}

// The directory carries the process id, so test programs running side by side do not write over
// each other's traces.
class SimJobsTest : public ::testing::Test {
  protected:
    SimJobsTest()
        : dir(fs::temp_directory_path() / ("kinrow-sim-jobs-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~SimJobsTest() override {
        // Logging is left off whatever level the test asked for, such as info in the log test
        // below.
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        // With an error code the removal reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(SimJobsTest, EveryNumberOfThreadsPlaysTheSameRounds) {
    // Each row is played three times, with 1, 2 and 7 threads. The seed, the thread count and the
    // trace file are appended in the loop, so a row leaves those out.
    const std::vector<std::vector<std::string>> runs = {
        {"--level", "7", "--games", "40"},
        {"--level", "12", "--games", "12", "--o", "computer"},
        {"--size", "5", "--line", "4", "--grade", "easy", "--games", "60", "--o", "greedy",
         "--opens", "x"},
        {"--level", "1", "--games", "50", "--o", "advisor", "--opens", "o"},
        {"--size", "10", "--line", "5", "--games", "5"},  // fewer rounds than threads
    };
    for (const std::vector<std::string>& run : runs) {
        std::string joined;
        for (const std::string& a : run)
            joined += a + " ";
        SCOPED_TRACE(joined);
        Json firstTally;
        std::string firstTrace;
        for (const char* jobs : {"1", "2", "7"}) {
            SCOPED_TRACE(std::string("--jobs ") + jobs);
            // The rows reuse the same three file names. The line count below therefore also shows
            // that a run starts its trace afresh: lines left from an earlier row would push it
            // above the number of games.
            const fs::path trace = dir / (std::string("trace-") + jobs + ".jsonl");
            std::vector<std::string> args = run;
            // "--trace" has to stay last, because the path pushed after the loop is its value.
            for (const std::string extra : {"--seed", "2024", "--jobs", jobs, "--trace"})
                args.push_back(extra);
            args.push_back(trace.string());
            const SimResult r = RunSim(args);
            ASSERT_EQ(r.code, 0) << r.err;
            const Json tally = Tally(r.out);
            const std::string traced = ReadAll(trace);
            EXPECT_EQ(std::count(traced.begin(), traced.end(), '\n'), tally["games"].get<int>());
            // An empty reference marks the first pass, so the run with one thread is what the runs
            // with 2 and 7 are held against.
            if (firstTrace.empty()) {
                firstTally = tally;
                firstTrace = traced;
                continue;
            }
            // Comparing ordered_json objects takes the order of the keys into account, and numbers
            // such as mean_moves must match exactly, with no tolerance.
            EXPECT_EQ(tally, firstTally);
            EXPECT_EQ(traced, firstTrace);
        }
    }
}

TEST_F(SimJobsTest, TheSummaryEndsWithTheRateAfterTheFieldsItAlwaysHad) {
    const SimResult r = RunSim({"--level", "3", "--games", "30", "--seed", "1", "--jobs", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    // ordered_json keeps the keys as they were printed. The default json type would sort them and
    // hide a change of order.
    const Json summary = Json::parse(r.out);
    std::string keys;
    for (const auto& [key, value] : summary.items())
        keys += (keys.empty() ? "" : " ") + key;
    EXPECT_EQ(keys,
              "games o_wins x_wins draws mean_moves decisions decision_us_p50 decision_us_p99 "
              "level size line grade o opens seed o_decision_us_p50 o_decision_us_p99 "
              "o_decision_us_max rounds_per_second");
    EXPECT_GT(summary["rounds_per_second"].get<double>(), 0.0);
}

// The lines of every round are written in round order, after the set-up's, which show once.
TEST_F(SimJobsTest, TheLogReadsTheSameForEveryNumberOfThreads) {
    std::vector<eng::log::Captured> first;
    for (const char* jobs : {"1", "2", "7"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        eng::log::StartCapture(eng::log::Level::info);
        const SimResult r = RunSim(
            {"--level", "4", "--games", "9", "--seed", "8", "--log-level", "info", "--jobs", jobs});
        // The capture is stopped before the first ASSERT, which returns from the test when it
        // fails and would otherwise leave the capture running.
        const std::vector<eng::log::Captured> lines = eng::log::StopCapture();
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_GT(lines.size(), 1000u);
        EXPECT_EQ(lines.front().text.rfind("[Analytics] agent started for ", 0), 0u)
            << lines.front().text;
        int boardCreated = 0;
        // rfind with position 0 tests only the start of the line, and the comparison adds 1 for a
        // match and 0 otherwise.
        for (const eng::log::Captured& line : lines)
            boardCreated += line.text.rfind("[Singleton] An instance of DataBoard", 0) == 0;
        EXPECT_EQ(boardCreated, 1);
        if (first.empty()) {
            first = lines;
            continue;
        }
        // The loop indexes both lists by the same i, so a difference in length has to end the test
        // here, before it could read past the end of the shorter one.
        ASSERT_EQ(lines.size(), first.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].text, first[i].text) << "line " << i;
            ASSERT_EQ(lines[i].level, first[i].level) << "line " << i;
        }
    }
}

TEST(SimRunnerTest, NeighbouringRoundsAndSeedsGetStreamsOfTheirOwn) {
    // The set drops duplicates, so 100 seeds times 100 rounds leave 10000 entries only if no two
    // pairs collide. Merely adding seed and round would give (1, 2) and (2, 1) the same value and
    // leave just 199.
    std::set<std::uint64_t> seeds;
    for (std::uint64_t seed = 0; seed < 100; ++seed)
        for (std::uint64_t round = 0; round < 100; ++round)
            seeds.insert(SimRunner::RoundSeed(seed, round));
    EXPECT_EQ(seeds.size(), 10000u);
    EXPECT_EQ(SimRunner::RoundSeed(7, 3), SimRunner::RoundSeed(7, 3));
}

}  // namespace
