/*
 * Declares the options to CLI11, lets it parse and check them, then converts the texts that need
 * it. Nothing is printed and the process is not ended here: help, version and errors come back in
 * Result for the caller to act on. The Check functions follow CLI11's validator convention, where
 * an empty string means accepted and other text is the error.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

#include "engine/Log.h"
#include "engine/WindowSize.h"

namespace {

std::string CheckLogLevel(const std::string& text) {
    // Only there to receive the parsed level; the option itself keeps the text.
    eng::log::Level level;
    if (eng::log::ParseLevel(text, level)) return {};
    return "unknown log level '" + text + "' (use info, warn, error or off)";
}

std::string CheckWindow(const std::string& text) {
    int w = 0, h = 0;
    std::string error;
    if (eng::WindowSize::Parse(text, w, h, &error)) return {};
    return error.empty() ? "expected WxH, for instance 540x960" : error;
}

// An empty value would quietly mean the default dir, which holds the player's real progress.
std::string CheckDataDir(const std::string& text) {
    if (!text.empty()) return {};
    return "an empty value names no dir (leave --data-dir out for the default dir)";
}

// Uses the same ParseSeed as the conversion after parsing, so a seed that passes here cannot fail
// there.
std::string CheckSeed(const std::string& text) {
    std::uint64_t seed = 0;
    if (CommandLine::ParseSeed(text, seed)) return {};
    return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
}

// "-" stands for standard input and must be let through before the file test, which would look for
// a file of that name.
std::string CheckScript(const std::string& text) {
    if (text == "-") return {};
    return CLI::ExistingFile(text);
}

}  // namespace

bool CommandLine::ParseSeed(std::string_view text, std::uint64_t& seed) {
    // Digits only: from_chars takes no sign, no space and nothing past the 64-bit range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The end test refuses trailing text: "12x" parses as 12 but stops at the x. A number past the
    // range, such as 18446744073709551616, is refused through ec.
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    Result result;
    // CLI11 writes straight into these options while parsing, so after an error they may be partly
    // filled; exitCode is to be looked at first.
    GameOptions& o = result.options;
    CLI::App app{"Kinrow: k in a row, against the computer or a friend."};
    app.name("kinrow");
    app.set_version_flag("--version", std::string("kinrow ") + KINROW_VERSION);
    app.footer(
        "Also: kinrow sim [OPTIONS]  (computer games with no screen, for balancing; see kinrow sim "
        "--help)\nThe manual: man kinrow");

    std::string window;
    app.add_option("--data-dir", o.dataDir,
                   "Where progress and the log are kept (default $XDG_DATA_HOME/kinrow, else "
                   "~/.local/share/kinrow)")
        ->check(CLI::Validator(CheckDataDir, ""))
        ->option_text("DIR");
    app.add_option("--log-level", o.logLevel,
                   "Console log level: info, warn (default), error or off")
        ->check(CLI::Validator(CheckLogLevel, "LEVEL"))
        ->option_text("LEVEL");
    std::string seed;
    auto* seedOption =
        app.add_option("--seed", seed,
                       "Seed of the computer's random choices, for a repeatable game (0 to "
                       "18446744073709551615)")
            ->check(CLI::Validator(CheckSeed, ""))
            ->option_text("N");
    app.add_option("--window", window, "Window size, for instance 540x960")
        ->check(CLI::Validator(CheckWindow, "WxH"))
        ->option_text("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Start full screen");
    app.add_flag("--headless", o.headless,
                 "No window: a virtual clock at 60 frames a second, driven by "
                 "--script");
    auto* script = app.add_option("--script", o.script,
                                  "Automation script for --headless, one command a line (- reads "
                                  "standard input)")
                       ->check(CLI::Validator(CheckScript, "FILE|-"))
                       ->option_text("FILE");
    // Works one way only: a script without --headless is a parse error, while --headless without a
    // script is tested after parsing.
    script->needs("--headless");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // Help and version also arrive as exceptions, told apart by exit code 0. For real errors
        // the text CLI11 wrote is dropped in favour of the program's own message.
        if (app.exit(e, out, err) == 0) {
            result.exitCode = 0;
            result.output = out.str();
            return result;
        }
        result.exitCode = kBadUsage;
        result.output =
            std::string("kinrow: ") + e.what() + "\nTry 'kinrow --help' for more information.\n";
        result.toStderr = true;
        return result;
    }
    if (o.headless && o.script.empty()) {
        result.exitCode = kBadUsage;
        result.output =
            "kinrow: --headless requires --script\nTry 'kinrow --help' for more "
            "information.\n";
        result.toStderr = true;
        return result;
    }
    // Asks whether the option was given, so that an explicit seed of 0 differs from no seed.
    if (*seedOption) {
        o.seed.emplace();
        ParseSeed(seed, *o.seed);
    }
    // The validator has already accepted this text, so no error is collected; without the option
    // the sizes stay 0.
    if (!window.empty()) eng::WindowSize::Parse(window, o.windowWidth, o.windowHeight, nullptr);
    return result;
}
