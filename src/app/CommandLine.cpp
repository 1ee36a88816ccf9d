#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/backend/sdl/SdlApp.h"

namespace {

std::string CheckLogLevel(const std::string& text) {
    eng::log::Level level;
    if (eng::log::ParseLevel(text, level)) return {};
    return "unknown log level '" + text + "' (use info, warn, error or off)";
}

std::string CheckWindow(const std::string& text) {
    int w = 0, h = 0;
    std::string error;
    if (eng::SdlApp::ParseWindowSize(text, w, h, &error)) return {};
    return error.empty() ? "expected WxH, for instance 540x960" : error;
}

std::string CheckScript(const std::string& text) {
    if (text == "-") return {};
    return CLI::ExistingFile(text);
}

}  // namespace

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    Result result;
    GameOptions& o = result.options;
    CLI::App app{"Kinrow: k in a row, against the computer or a friend."};
    app.name("kinrow");
    app.set_version_flag("--version", std::string("kinrow ") + KINROW_VERSION);
    app.footer("Also: kinrow sim --help  (computer games with no screen, for balancing)");

    std::string window;
    app.add_option("--data-dir", o.dataDir,
                   "Where progress and the log are kept (default $XDG_DATA_HOME/kinrow, else "
                   "~/.local/share/kinrow)");
    app.add_option("--log-level", o.logLevel, "Console log level: info, warn, error or off")
        ->check(CLI::Validator(CheckLogLevel, "LEVEL"));
    std::uint64_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the computer's random choices")->type_name("N");
    app.add_option("--window", window, "Window size, for instance 540x960")
        ->check(CLI::Validator(CheckWindow, "WxH"));
    app.add_flag("--fullscreen", o.fullscreen, "Start full screen");
    auto* headless = app.add_flag("--headless", o.headless,
                                  "No window: a virtual clock at 60 frames a second, driven by "
                                  "--script");
    auto* script = app.add_option("--script", o.script,
                                  "Automation script, one command a line (- reads standard input)")
                       ->check(CLI::Validator(CheckScript, "FILE|-"));
    headless->needs(script);
    script->needs(headless);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        const int code = app.exit(e, out, err);
        result.exitCode = code == 0 ? 0 : kBadUsage;
        result.output = code == 0 ? out.str() : err.str();
        result.toStderr = code != 0;
        return result;
    }
    if (*seedOption) o.seed = seed;
    if (!window.empty())
        eng::SdlApp::ParseWindowSize(window, o.windowWidth, o.windowHeight, nullptr);
    return result;
}
