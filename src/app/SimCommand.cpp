/*
 * Plays many rounds without a screen and prints one JSON summary. Parse turns the arguments into
 * SimOptions, LevelFor makes the level from them, and the runner plays the rounds while a callback
 * writes the trace and moves the progress line on. Order matters: the in-memory preference store
 * is in place before a round is played, and the trace file is opened first, so a bad path costs no
 * rounds. The exit code is 0 for success or help, 2 for input that cannot be used and 1 for a run
 * that failed.
 */
#include "app/SimCommand.h"

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/SimMatch.h"
#include "app/SimOptions.h"
#include "app/SimProgress.h"
#include "app/SimRunner.h"
#include "app/SimTrace.h"
#include "data/DataLevels.h"
#include "engine/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "rules/DataBoard.h"

namespace {

using Json = nlohmann::ordered_json;

// Thrown by the option checks and caught in Parse and RunSimCommand, which put the program's name
// in front of the message and return 2.
struct OptionError {
    std::string message;
};

// The words each choice option takes, in the order the help lists them.
template <class T>
using Choices = std::vector<std::pair<std::string, T>>;
// The words in these tables must be lower case, because Choose lowers what was typed before
// comparing.
const Choices<Define::LevelGrade> kGrades = {{"easy", Define::LevelGrade::easy},
                                             {"medium", Define::LevelGrade::medium},
                                             {"hard", Define::LevelGrade::hard}};
const Choices<SimOpponent> kOpponents = {{"random", SimOpponent::random},
                                         {"greedy", SimOpponent::greedy},
                                         {"computer", SimOpponent::computer},
                                         {"advisor", SimOpponent::advisor}};
const Choices<SimOpens> kOpeners = {
    {"o", SimOpens::o}, {"x", SimOpens::x}, {"alternate", SimOpens::alternate}};

// The words of `choices` joined by `separator`: "easy|medium|hard".
template <class T>
std::string Words(const Choices<T>& choices, const std::string& separator) {
    std::string out;
    for (const auto& [word, value] : choices)
        out += (out.empty() ? "" : separator) + word;
    return out;
}

// Reads `word` (any case) as one of `choices` into `out`; a bad option naming the words otherwise.
template <class T>
void Choose(const Choices<T>& choices, const std::string& option, const std::string& word, T& out) {
    std::string lower = word;
    // Only the copy is lowered, so "HARD" matches "hard" while a refusal quotes the word as typed.
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [name, value] : choices)
        if (name == lower) {
            out = value;
            return;
        }
    throw OptionError{option + " " + word + " is not one of " + Words(choices, ", ")};
}

// The level the options name: a copy of a built-in level's record, or a custom one.
std::shared_ptr<DataLevel> LevelFor(const SimOptions& options) {
    if (!options.levelId)
        return std::make_shared<DataLevel>(options.size, options.line, options.grade);
    const int id = *options.levelId;
    const DataLevels::LevelList builtIn = DataLevels::BuiltInLevels();
    // IDs count from 1 and the list from 0, so ID 12 is entry 11. The test keeps the subtraction
    // below from reaching outside the list.
    if (id < 1 || id > int(builtIn.size()))
        throw OptionError{"unknown level " + std::to_string(id) +
                          " (the built-in levels are 1 to " + std::to_string(builtIn.size()) + ")"};
    return std::make_shared<DataLevel>(*builtIn[std::size_t(id - 1)]);
}

void CheckBoard(const SimOptions& options) {
    // A level ID is checked in LevelFor instead, against the list of built-in levels.
    if (options.levelId) return;
    // Zero is taken to mean that no board was named, so an explicit "--size 0" gets this message
    // and not the one about 3.
    if (options.size == 0) throw OptionError{"give --level ID, or --size N and --line K"};
    if (options.size < 3)
        throw OptionError{"--size " + std::to_string(options.size) + " is below 3"};
    if (options.size > DataBoard::kMaxRowNum)
        throw OptionError{"--size " + std::to_string(options.size) + " is above " +
                          std::to_string(DataBoard::kMaxRowNum)};
    if (options.line < 1)
        throw OptionError{"--line " + std::to_string(options.line) + " is below 1"};
    // A line as long as the side is allowed: 5 on a board of 5 passes, 6 does not.
    if (options.line > options.size)
        throw OptionError{"--line " + std::to_string(options.line) +
                          " is longer than the board side " + std::to_string(options.size)};
}

// Parses the command line into `options`; returns an exit code when the run should stop here.
std::optional<int> Parse(int argc, char** argv, SimOptions& options, std::ostream& out,
                         std::ostream& err) {
    CLI::App app{
        "Plays rounds of the computer (X) against O with no screen and no saved progress, and "
        "prints a JSON summary (decision times are a side's analysis plus choice, in "
        "microseconds; their p50 and p99 come from histograms of fixed size and are within "
        "0.5 % of the exact values). On a terminal, a progress line on stderr shows the rounds "
        "done, the rate and the time left.",
        "kinrow sim"};
    std::string logLevel = "off";
    // Left empty unless the option is given. They are matched against the word tables after the
    // parse, so a wrong word gets the message Choose makes.
    std::string grade, opponent, opens;
    // Plain values with a presence test: this CLI11 reads "0" into an optional as "not given".
    std::string seed;
    int levelId = 0;
    auto* level =
        app.add_option("--level", levelId, "a built-in level's ID, 1 to 12 (or --size and --line)")
            ->option_text("ID");
    auto* size = app.add_option("--size", options.size, "board side, 3 or more, with --line")
                     ->option_text("N");
    auto* line =
        app.add_option("--line", options.line, "pieces in a row that win")->option_text("K");
    auto* gradeOption =
        app.add_option("--grade", grade, "the computer's grade with --size (default medium)")
            ->option_text(Words(kGrades, "|"));
    // Together these rules leave two ways to name a board: --level alone, or --size with --line
    // and perhaps --grade. The parser itself refuses mixtures such as --level with --grade.
    level->excludes(size)->excludes(line)->excludes(gradeOption);
    size->needs(line);
    line->needs(size);
    gradeOption->needs(size);
    app.add_option("--games", options.games, "rounds to play, 1 to 100000000 (default 100)")
        ->check(CLI::Range(1, 100000000))
        ->option_text("N");
    app.add_option("--o", opponent, "O's player (default random)")
        ->option_text(Words(kOpponents, "|"));
    app.add_option("--opens", opens, "who opens each round (default alternate)")
        ->option_text(Words(kOpeners, "|"));
    auto* seedOption =
        app.add_option("--seed", seed,
                       "seed of the random source, 0 to 18446744073709551615 (default: a fresh "
                       "one, printed)")
            ->check(CLI::Validator(
                [](const std::string& text) -> std::string {
                    // The number read here is thrown away, as a validator only answers with an
                    // empty string to accept or a message to refuse. The text is parsed again
                    // after the command line has been accepted.
                    std::uint64_t value = 0;
                    if (CommandLine::ParseSeed(text, value)) return {};
                    return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
                },
                ""))
            ->option_text("N");
    app.add_option("--trace", options.trace, "write one JSON line per round to FILE")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                return text.empty() ? "an empty value names no file" : "";
            },
            ""))
        ->option_text("FILE");
    app.add_option("--log-level", logLevel, "info, warn, error or off (default)")
        ->option_text("LEVEL");
    // Set before the parse because the parser writes to the variable only when the option is
    // given, so this stands as the default.
    options.jobs = SimRunner::AvailableProcessors();
    app.add_option("--jobs", options.jobs,
                   "threads that play the rounds, 1 to 256 (default: the processors this run may "
                   "use); the rounds, the trace and the tally are the same for any number")
        ->check(CLI::Range(1, 256))
        ->option_text("N");

    try {
        // CallForHelp is itself a kind of ParseError, so its handler has to stay first. The other
        // way round, --help would be reported as an error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "kinrow sim: " << eng::log::EscapeControlsInLines(e.what())
            << "\nRun with --help for more information.\n";
        return 2;
    }
    // The option's count shows whether it was given, which the value cannot: "--level 0" still
    // reaches LevelFor and is refused there as an unknown level.
    if (level->count() > 0) options.levelId = levelId;
    try {
        if (!eng::log::ParseLevel(logLevel, options.logLevel))
            throw OptionError{"--log-level " + logLevel + " is not one of info, warn, error, off"};
        // An empty word means the option was left out, and the default in SimOptions then stands.
        if (!grade.empty()) Choose(kGrades, "--grade", grade, options.grade);
        if (!opponent.empty()) Choose(kOpponents, "--o", opponent, options.o);
        if (!opens.empty()) Choose(kOpeners, "--opens", opens, options.opens);
        CheckBoard(options);
    } catch (const OptionError& e) {
        err << "kinrow sim: " << eng::log::EscapeControls(e.message) << "\n";
        return 2;
    }
    // For a given seed the second test does the work, storing the value in options.seed as it
    // parses. Otherwise a fresh one is drawn; the summary prints it, so the run can be repeated
    // with --seed.
    if (seedOption->count() == 0 || !CommandLine::ParseSeed(seed, options.seed))
        options.seed = std::random_device{}();
    return std::nullopt;
}

Json TraceLine(const DataLevel& level, const SimMatch::Round& round) {
    // Made an array from the start, so a round without moves prints [] and not null. Each move
    // becomes a two-element array of side and cell.
    Json moves = Json::array();
    for (const SimMatch::Move& move : round.moves)
        moves.push_back({Name(move.side), move.cell});
    return Json{{"size", level.RowNum},
                {"line", level.LinkNum},
                {"moves", std::move(moves)},
                {"winSide", Name(round.winSide)},
                {"winList", round.winList}};
}

// Rounds played a second of wall time, to a tenth.
double RoundsPerSecond(int games, double seconds) {
    // 100 rounds in 3 seconds are 33.333 a second; times 10 and rounded that is 333, shown as
    // 33.3. A time of zero gives 0 instead of a division by zero.
    return seconds > 0.0 ? std::round(double(games) / seconds * 10.0) / 10.0 : 0.0;
}

// Microseconds shown to the clock's own resolution.
double ToTheNanosecond(double micros) {
    // 12.3456 becomes 12345.6 nanoseconds, is rounded to 12346 and returned as 12.346.
    return std::round(micros * 1000.0) / 1000.0;
}

// Keys print in the order written here. The mean is guarded against zero rounds; 36 moves in 5
// rounds give 7.2. Level, players, opener and seed are included so that the result says which run
// it belongs to.
Json SummaryJson(const SimOptions& options, const DataLevel& level, const SimRunner::Outcome& run) {
    const SimMatch::Summary& s = run.summary;
    return Json{{"games", s.games},
                {"o_wins", s.oWins},
                {"x_wins", s.xWins},
                {"draws", s.draws},
                {"mean_moves", s.games ? double(s.moves) / double(s.games) : 0.0},
                {"decisions", s.decisions.Count()},
                {"decision_us_p50", ToTheNanosecond(s.decisions.Percentile(0.50))},
                {"decision_us_p99", ToTheNanosecond(s.decisions.Percentile(0.99))},
                {"level", level.ID},
                {"size", level.RowNum},
                {"line", level.LinkNum},
                {"grade", Name(level.Grade())},
                {"o", Name(options.o)},
                {"opens", Name(options.opens)},
                {"seed", options.seed},
                {"o_decision_us_p50", ToTheNanosecond(s.oDecisions.Percentile(0.50))},
                {"o_decision_us_p99", ToTheNanosecond(s.oDecisions.Percentile(0.99))},
                {"o_decision_us_max", ToTheNanosecond(s.oDecisions.Max())},
                {"rounds_per_second", RoundsPerSecond(s.games, run.seconds)}};
}

}  // namespace

// Without a default case, a compiler can warn when a new enumerator has no word here. The return
// after the switch serves only values outside the enum.
const char* Name(SimOpponent value) {
    switch (value) {
        case SimOpponent::random:
            return "random";
        case SimOpponent::greedy:
            return "greedy";
        case SimOpponent::computer:
            return "computer";
        case SimOpponent::advisor:
            return "advisor";
    }
    return "";
}

const char* Name(SimOpens value) {
    switch (value) {
        case SimOpens::o:
            return "o";
        case SimOpens::x:
            return "x";
        case SimOpens::alternate:
            return "alternate";
    }
    return "";
}

int RunSimCommand(int argc, char** argv) {
    // The terminal test looks at stderr, where the progress line goes, so sending stdout to a file
    // does not affect it.
    return RunSimCommand(argc, argv, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

int RunSimCommand(int argc, char** argv, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    SimOptions options;
    // The condition tests whether a code is present, not its value, so the 0 returned for --help
    // also ends the run here.
    if (std::optional<int> code = Parse(argc, argv, options, out, err)) return *code;

    // Nothing the rounds do may reach the player's saved progress.
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    // Both the runner's construction and the trace callback use this object through the pointer,
    // so it has to live until the run is over.
    std::shared_ptr<DataLevel> level;
    try {
        level = LevelFor(options);
    } catch (const OptionError& e) {
        err << "kinrow sim: " << e.message << "\n";
        return 2;
    }
    SimTrace trace;
    std::string traceError;
    if (!options.trace.empty() && !trace.Open(options.trace, traceError)) {
        err << "kinrow sim: cannot write the trace file " << eng::log::EscapeControls(options.trace)
            << ": " << traceError << "\n";
        return 2;
    }
    eng::log::ConfigureConsoleOnly(options.logLevel);

    SimRunner runner(options, *level);
    SimProgress progress(err, errIsTerminal, options.games, SimProgress::Clock::now());
    // Rounds count from 0, so round + 1 is the number done, provided the calls come in round
    // order. The trace likewise gets its lines in the order of the calls.
    const SimRunner::Outcome run = runner.Run([&](int round, const SimMatch::Round& played) {
        if (trace.IsOpen()) trace.AddLine(TraceLine(*level, played).dump());
        progress.Update(round + 1, SimProgress::Clock::now());
    });
    // A negative value means that no round stopped. Otherwise it is the index of the stopped
    // round, reported counting from 1, and the command ends with 1 and no summary.
    if (run.stoppedRound >= 0) {
        progress.Finish();
        err << "kinrow sim: round " << run.stoppedRound + 1
            << " stopped: a player found no legal move\n";
        return 1;
    }
    progress.Finish();
    eng::log::Flush();
    // A trace that could not be written whole costs the run its trace, not its summary.
    const bool traced = !trace.IsOpen() || trace.Finish();
    out << SummaryJson(options, *level, run).dump() << std::endl;
    // The endl above flushes, so an output that is already closed is noticed here.
    if (!out) {
        err << "kinrow sim: the summary cannot be written: the output is closed\n";
        return 1;
    }
    // Tested only after the summary is out, so a failed trace changes the exit code but the
    // results are still printed.
    if (!traced) {
        err << "kinrow sim: writing the trace file " << eng::log::EscapeControls(options.trace)
            << " failed (" << trace.Error() << "); it holds the rounds written before\n";
        return 1;
    }
    return 0;
}
