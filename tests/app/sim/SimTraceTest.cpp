// The simulator's trace on a disk that fills up (a file size limit on the program) and an empty
// trace name: the reason is said, the summary still printed, and the trace holds whole lines.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "support/KinrowProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(SimTrace, AFullDiskCutsTheTraceAtALineAndTheSummaryIsStillPrinted) {
    TempDir scratch;
    const fs::path trace = scratch.path() / "rounds.jsonl";
    constexpr rlim_t kRoom = 20000;  // far less than 400 rounds of trace
    const auto run = RunKinrow(
        {"sim", "--level", "7", "--games", "400", "--seed", "1", "--trace", trace.string()}, "",
        scratch, {}, [] {
            // As a shell's `ulimit -f` leaves it: the signal at its default.
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = kRoom;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("writing the trace file " + trace.string() +
                           " failed (File too large); it holds the rounds written before"),
              std::string::npos)
        << run.err;
    const auto summary = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << run.out;
    EXPECT_EQ(summary["games"], 400);

    const std::string text = ReadAll(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_LE(text.size(), kRoom);
    EXPECT_EQ(text.back(), '\n') << "a cut line was left";
    const auto lines = LinesOf(text);
    EXPECT_LT(lines.size(), 400u);
    for (const auto& line : lines)
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

TEST(SimTrace, AnEmptyTraceNameIsABadOption) {
    TempDir scratch;
    const auto run = RunKinrow({"sim", "--level", "1", "--games", "1", "--trace", ""}, "", scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("an empty value names no file"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
