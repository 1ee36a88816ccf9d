// The match simulator: option checking, the summary, the round trace (replayed through a fresh
// board to check every recorded outcome), seeding, the baseline players, and that no file but
// the trace is written.
#include "app/SimCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameContrl.h"
#include "app/SimMatch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "rules/DataBoard.h"
#include "support/SimInProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using P = Define::Pieces;

// A directory of its own for each test, removed afterwards; HOME and XDG_DATA_HOME point into it
// so a stray write to the player's data dir would show up here.
class SimTest : public ::testing::Test {
  protected:
    // The process id keeps two test processes apart and the static counter keeps the fixtures
    // within one process apart, so each test starts with an empty home. The files a test checks
    // for can therefore only come from its own runs.
    SimTest() {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("kinrow-sim-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir / "home");
        // Both values have to be read before the setenv calls below overwrite them, since the
        // destructor puts back what is saved here.
        savedHome = Env("HOME");
        savedXdg = Env("XDG_DATA_HOME");
        ::setenv("HOME", (dir / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "home" / ".local" / "share").c_str(), 1);
    }
    // Undoes the process-wide changes: the two variables get their old values back, and the log
    // returns to console only at level off so that no log setup carries over to the next test.
    ~SimTest() override {
        Restore("HOME", savedHome);
        Restore("XDG_DATA_HOME", savedXdg);
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        // With an error_code, remove_all reports a failure in ec instead of throwing. An exception
        // leaving a destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Copies the text, because the pointer getenv returns may no longer hold once setenv changes
    // the environment. An unset variable gives nullopt, which keeps it distinct from one set to an
    // empty string.
    static std::optional<std::string> Env(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // A variable that was unset before the test is unset again rather than left as an empty
    // string, which a reader could treat differently.
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Expects one complete JSON document per line. A blank or cut-off line makes parse throw and
    // so fails the test, while a file that cannot be opened gives an empty list, so callers need
    // their own check on the count.
    std::vector<Json> TraceLines(const fs::path& file) const {
        std::vector<Json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(Json::parse(line));
        return lines;
    }

    fs::path dir;
    std::optional<std::string> savedHome, savedXdg;
};

TEST_F(SimTest, BadOptionsAreRefusedWithAMessageAndExitTwo) {
    // The message is searched for as a part of the error output, so some entries give only the
    // option's name and leave the rest of the wording free.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--level", "13"}, "unknown level 13"},
        {{"--level", "0"}, "unknown level 0"},
        {{"--level", "-1"}, "unknown level -1"},
        {{"--size", "2", "--line", "2"}, "--size 2 is below 3"},
        {{"--size", "5", "--line", "6"}, "--line 6 is longer than the board side 5"},
        {{"--size", "5", "--line", "0"}, "--line 0 is below 1"},
        {{"--size", "101", "--line", "5"}, "--size 101 is above 100"},
        {{"--size", "5"}, "--line"},
        {{"--grade", "hard"}, "--size"},
        {{"--level", "1", "--size", "3", "--line", "3"}, "excludes"},
        {{"--size", "5", "--line", "4", "--grade", "expert"}, "--grade"},
        {{"--level", "1", "--o", "smart"},
         "--o smart is not one of random, greedy, computer, advisor"},
        {{"--level", "1", "--opens", "y"}, "--opens y is not one of o, x, alternate"},
        // The choices are words only: no internal number stands for one.
        {{"--level", "1", "--opens", "1"}, "--opens 1 is not one of"},
        {{"--size", "5", "--line", "4", "--grade", "3"},
         "--grade 3 is not one of easy, medium, hard"},
        {{"--level", "1", "--games", "0"}, "--games"},
        {{"--level", "1", "--jobs", "0"}, "--jobs"},
        {{"--level", "1", "--jobs", "257"}, "--jobs"},
        {{"--level", "1", "--jobs", "all"}, "--jobs"},
        {{"--level", "1", "--seed", "many"}, "--seed"},
        {{"--level", "1", "--seed", "-5"}, "--seed: '-5' is not a whole number from 0 to"},
        {{"--level", "1", "--seed", "99999999999999999999999"}, "is not a whole number"},
        {{"--level", "1", "--seed", "18446744073709551616"}, "is not a whole number"},
        {{"--level", "1", "--seed", ""}, "--seed: '' is not a whole number"},
        {{"--level", "1", "--log-level", "loud"}, "--log-level loud"},
        {{"--level", "1", "--trace", (fs::path("/nonexistent-dir") / "t.jsonl").string()},
         "cannot write the trace file"},
        {{"--level", "1", "--colour", "red"}, "--colour"},
        {{}, "give --level ID"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        // The table has no case names, so the joined arguments tell which case a failure belongs
        // to.
        SCOPED_TRACE(joined);
        const SimResult r = RunSim(c.args);
        EXPECT_EQ(r.code, 2);
        // A refused run prints nothing to the output, not even a partial summary, so a reader
        // expecting JSON there never gets half of one.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Checked once after all the cases: a file left in the home by one of them fails here, without
    // saying which.
    EXPECT_TRUE(fs::is_empty(dir / "home"));
}

TEST_F(SimTest, SeedsAtBothEndsOfTheRangeAreTakenAsGiven) {
    for (const char* seed : {"0", "18446744073709551615"}) {
        const SimResult r = RunSim({"--level", "1", "--games", "1", "--seed", seed});
        ASSERT_EQ(r.code, 0) << r.err;
        // Compares the digits as text. The larger seed is 2^64 - 1, which does not fit a signed
        // 64-bit integer and would lose its last digits as a double, so dump gives the same string
        // only if the value stayed an unsigned integer throughout.
        EXPECT_EQ(Json::parse(r.out)["seed"].dump(), seed);
    }
}

TEST_F(SimTest, HelpListsTheOptions) {
    const SimResult r = RunSim({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--level", "--size", "--line", "--grade", "--games", "--o",
                               "--opens", "--seed", "--trace", "--log-level", "--jobs"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    for (const char* choices : {"--grade easy|medium|hard", "--o random|greedy|computer|advisor",
                                "--opens o|x|alternate"})
        EXPECT_NE(r.out.find(choices), std::string::npos) << choices << "\n" << r.out;
    // The help must not contain an arrow anywhere; the choices appear just as the words checked
    // above.
    EXPECT_EQ(r.out.find("->"), std::string::npos) << r.out;
}

TEST_F(SimTest, ChoiceWordsAreReadInAnyCase) {
    const SimResult r = RunSim({"--size", "4", "--line", "3", "--grade", "HARD", "--o", "Greedy",
                                "--opens", "X", "--games", "2", "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The arguments mix cases, but the summary gives the lower-case word, so code that reads it
    // needs to know one spelling only.
    const Json summary = Json::parse(r.out);
    EXPECT_EQ(summary["grade"], "hard");
    EXPECT_EQ(summary["o"], "greedy");
    EXPECT_EQ(summary["opens"], "x");
}

TEST_F(SimTest, SummaryTalliesEveryRoundAndNamesTheLevel) {
    const SimResult r = RunSim({"--level", "7", "--games", "6", "--seed", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json summary = Json::parse(r.out);
    EXPECT_EQ(summary["games"], 6);
    // A round ends in exactly one of three ways, so the tallies must add up to the 6 games; a
    // round counted twice or dropped breaks the sum.
    EXPECT_EQ(
        summary["o_wins"].get<int>() + summary["x_wins"].get<int>() + summary["draws"].get<int>(),
        6);
    EXPECT_EQ(summary["level"], 7);
    EXPECT_EQ(summary["size"], 9);
    EXPECT_EQ(summary["line"], 5);
    EXPECT_EQ(summary["grade"], "medium");
    EXPECT_EQ(summary["o"], "random");
    EXPECT_EQ(summary["opens"], "alternate");
    EXPECT_EQ(summary["seed"], 3);
    // The opener's fifth piece is move 9, after four replies, and the other side's is move 10. No
    // single round can be shorter, so neither can the mean.
    EXPECT_GE(summary["mean_moves"].get<double>(), 9.0);  // a line of 5 needs at least 9 moves
    EXPECT_GT(summary["decisions"].get<int>(), 0);
    EXPECT_GT(summary["decision_us_p50"].get<double>(), 0.0);
    // Timings differ between machines, so only their order is checked: a higher percentile of the
    // same samples cannot be below a lower one.
    EXPECT_GE(summary["decision_us_p99"].get<double>(), summary["decision_us_p50"].get<double>());
    EXPECT_GT(summary["o_decision_us_p50"].get<double>(), 0.0);
    EXPECT_GE(summary["o_decision_us_p99"].get<double>(),
              summary["o_decision_us_p50"].get<double>());
    EXPECT_GE(summary["o_decision_us_max"].get<double>(),
              summary["o_decision_us_p99"].get<double>());
    EXPECT_TRUE(fs::is_empty(dir / "home"));
    EXPECT_EQ(eng::PreferenceStore::Current().StoreMode(), eng::PreferenceStore::Mode::memoryOnly);
}

// Replays a traced round on a fresh board and checks that the recorded moves alternate, start
// with `opener` when given, and lead to the recorded outcome.
void ExpectRoundReplays(const Json& round, std::optional<P> opener) {
    eng::Scene scene;
    GameContrl& ctrl = scene.CreateNode("GameContrl").AddComponent<GameContrl>();
    ctrl.StartFightGame(
        std::make_shared<DataLevel>(round["size"].get<int>(), round["line"].get<int>()));
    // The board is fetched after StartFightGame has been given the round's size and line, and the
    // moves below are played on it under those rules.
    DataBoard& board = *DataBoard::Instance();
    board.StartGame();
    const Json& moves = round["moves"];
    // Without this, a round with no moves would skip the loop and its checks. A failing ASSERT
    // leaves only this helper, so the caller goes on to its next round.
    ASSERT_FALSE(moves.empty());
    std::string previous;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string side = moves[i][0];
        ASSERT_TRUE(side == "O" || side == "X") << side;
        // Only the first move is compared with the opener; the check on alternating sides settles
        // the rest. An empty opener skips this comparison.
        if (i == 0 && opener) {
            EXPECT_EQ(side, Name(*opener));
        }
        // On the first move previous is still empty, so the comparison passes for either side.
        EXPECT_NE(side, previous) << "move " << i;
        previous = side;
        // Asked before each move, this catches a trace that goes on after a win or a full board.
        // The isEnd check after the loop catches the opposite, a trace that stops too early.
        ASSERT_FALSE(board.isEnd()) << "the round went on after its end";
        const int cell = moves[i][1];
        ASSERT_TRUE(board.IsCellEmpty(cell)) << "move " << i << " on cell " << cell;
        board.PlayStep(side == "O" ? P::O : P::X, cell);
    }
    EXPECT_TRUE(board.isEnd());
    EXPECT_EQ(round["winSide"], Name(board.winSide()));
    // Vectors are compared in order, so the trace must list the winning cells in the same order as
    // the board does, not just the same cells.
    EXPECT_EQ(round["winList"].get<std::vector<int>>(), board.winList());
}

TEST_F(SimTest, TraceHoldsEveryRoundAndEachReplaysToItsOutcome) {
    const struct {
        std::vector<std::string> args;
        // The opener expected in rounds 0, 2, 4 and in rounds 1, 3, 5. They differ where the
        // opening side alternates, which is the default, and are equal where --opens fixes it.
        std::optional<P> firstOpener, secondOpener;
    } cases[] = {
        {{"--level", "1", "--games", "30"}, P::O, P::X},
        {{"--size", "6", "--line", "4", "--grade", "easy", "--games", "10", "--opens", "x"},
         P::X,
         P::X},
        {{"--size", "5", "--line", "4", "--games", "10", "--o", "greedy", "--opens", "o"},
         P::O,
         P::O},
        {{"--level", "12", "--games", "6", "--o", "computer"}, P::O, P::X},
        {{"--size", "7", "--line", "5", "--games", "4", "--o", "advisor"}, P::O, P::X},
        {{"--size", "10", "--line", "5", "--games", "3"}, P::O, P::X},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        // All the cases write to the same path, so each run must replace the file. If the second
        // case appended its 10 rounds to the first one's 30, the count below would be 40 instead
        // of 10.
        const fs::path trace = dir / "trace.jsonl";
        std::vector<std::string> args = c.args;
        for (const char* extra : {"--seed", "11", "--trace"})
            args.push_back(extra);
        args.push_back(trace.string());
        const SimResult r = RunSim(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const Json summary = Json::parse(r.out);
        const std::vector<Json> rounds = TraceLines(trace);
        ASSERT_EQ(int(rounds.size()), summary["games"].get<int>());
        // Tallied from the trace alone, so the summary is checked against an independent count of
        // the same rounds.
        int xMoves = 0, total = 0, oWins = 0, xWins = 0, draws = 0;
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(i));
            ExpectRoundReplays(rounds[i], i % 2 == 0 ? c.firstOpener : c.secondOpener);
            for (const Json& move : rounds[i]["moves"])
                xMoves += move[0] == "X";
            total += int(rounds[i]["moves"].size());
            const std::string winner = rounds[i]["winSide"];
            oWins += winner == "O";
            xWins += winner == "X";
            draws += winner == "empty";
        }
        // This holds for the cases with the computer or the advisor as O as well: O's moves do not
        // enter this count.
        EXPECT_EQ(summary["decisions"], xMoves) << "only X's decisions are timed";
        EXPECT_EQ(summary["o_wins"], oWins);
        EXPECT_EQ(summary["x_wins"], xWins);
        EXPECT_EQ(summary["draws"], draws);
        EXPECT_DOUBLE_EQ(summary["mean_moves"].get<double>(),
                         double(total) / double(rounds.size()));
    }
    // The default-made iterator marks the end of the listing. It covers only the top level of the
    // directory, hence the separate look into home below.
    const std::set<fs::path> files = {fs::directory_iterator(dir), fs::directory_iterator()};
    EXPECT_EQ(files, (std::set<fs::path>{dir / "home", dir / "trace.jsonl"}));
    EXPECT_TRUE(fs::is_empty(dir / "home"));
}

TEST_F(SimTest, TheSameSeedPlaysTheSameRounds) {
    auto run = [&](const char* seed, const char* name) {
        const fs::path trace = dir / name;
        const SimResult r =
            RunSim({"--level", "4", "--games", "8", "--seed", seed, "--trace", trace.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        std::ifstream in(trace);
        // Reads the file byte for byte, whitespace included. The traces are compared whole, so
        // anything that varies between runs, such as a timing, would make two runs with the same
        // seed differ.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = run("42", "a.jsonl");
    EXPECT_EQ(run("42", "b.jsonl"), first);
    // Shows that the seed is really used. It also fails if no trace was written, since all three
    // texts would then be empty and equal.
    EXPECT_NE(run("43", "c.jsonl"), first);
}

// Greedy O takes a win when it has one and otherwise blocks a cell where X would complete a line.
TEST_F(SimTest, GreedyPlayerWinsOrBlocksWhenItCan) {
    const fs::path trace = dir / "greedy.jsonl";
    const SimResult r = RunSim({"--size", "5", "--line", "3", "--games", "40", "--o", "greedy",
                                "--seed", "5", "--trace", trace.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    int wins = 0, blocks = 0;
    for (const Json& round : TraceLines(trace)) {
        eng::Scene scene;
        GameContrl& ctrl = scene.CreateNode("GameContrl").AddComponent<GameContrl>();
        ctrl.StartFightGame(std::make_shared<DataLevel>(5, 3));
        DataBoard& board = *DataBoard::Instance();
        board.StartGame();
        for (const Json& move : round["moves"]) {
            const bool isO = move[0] == "O";
            const int cell = move[1];
            if (isO) {
                // Worked out from the position before O's move: the empty cells where O would
                // complete a line, and those where X would. A cell can be in both sets.
                std::set<int> winning, threatened;
                for (int c : board.GetAllAvailableCell()) {
                    for (P piece : {P::O, P::X}) {
                        // Each trial piece goes on a copy, so the board being replayed keeps its
                        // position for the next trial and for the real move.
                        std::vector<P> trial = board.GetChessBoard();
                        trial[std::size_t(c)] = piece;
                        // The 3 is the line length given to the run with --line. A non-empty
                        // result counts as a completed line through cell c.
                        if (!board.CheckAble2Win(trial, piece, c, 3).empty())
                            (piece == P::O ? winning : threatened).insert(c);
                    }
                }
                // A win comes first: when O has both a winning cell and a threat to block, only
                // the win is accepted. With several suitable cells, any one of them will do.
                if (!winning.empty()) {
                    EXPECT_TRUE(winning.count(cell)) << "missed a win";
                    ++wins;
                } else if (!threatened.empty()) {
                    EXPECT_TRUE(threatened.count(cell)) << "missed a block";
                    ++blocks;
                }
            }
            // Moves of both sides are played, and only after the check, so the next O move is
            // judged on the position O really faced.
            board.PlayStep(isO ? P::O : P::X, cell);
        }
    }
    // Keeps the test from passing emptily: if neither a win nor a threat ever came up, the checks
    // in the loop would never have run.
    EXPECT_GT(blocks, 0);
    EXPECT_GT(wins + blocks, 5);
}

// The advisor as O on the 3 x 3 levels: perfect play never loses to the computer.
TEST_F(SimTest, AdvisorNeverLosesOnThreeByThree) {
    for (const char* level : {"1", "5", "11"}) {
        SCOPED_TRACE(std::string("level ") + level);
        const SimResult r =
            RunSim({"--level", level, "--games", "60", "--o", "advisor", "--seed", "9"});
        ASSERT_EQ(r.code, 0) << r.err;
        const Json summary = Json::parse(r.out);
        EXPECT_EQ(summary["o"], "advisor");
        // Draws are allowed, but not a single loss in 60 games. The opening side alternates by
        // default, so this covers rounds in which X moves first. The win required below rules out
        // an advisor that only ever draws.
        EXPECT_EQ(summary["x_wins"], 0);
        EXPECT_GT(summary["o_wins"].get<int>(), 0);
    }
}

// The nearest rank is the fraction times the number of samples, rounded up and counted from 1. For
// three samples at 0.5 that is 1.5, so rank 2 and the value 2; for two at 0.99 it is 1.98, so
// again rank 2. The result is always one of the samples, never a value between two. No samples
// give 0, and a fraction of 1.0 gives the last sample.
TEST(SimMatchTest, PercentileIsTheNearestRank) {
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(i);
    const struct {
        std::vector<double> sorted;
        double fraction, expected;
    } cases[] = {
        {{}, 0.5, 0.0},      {{7}, 0.5, 7},       {{7}, 0.99, 7},
        {{1, 2}, 0.5, 1},    {{1, 2}, 0.99, 2},   {hundred, 0.5, 50},
        {hundred, 0.99, 99}, {hundred, 1.0, 100}, {{1, 2, 3}, 0.5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimMatch::Percentile(c.sorted, c.fraction), c.expected)
            << c.sorted.size() << " samples at " << c.fraction;
}

}  // namespace
