#pragma once
// The game's command line: what `kinrow [options]` asks for, checked before anything is opened.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GameOptions {
    std::string dataDir;  // empty: the default data dir
    std::string logLevel = "warn";
    std::optional<std::uint64_t> seed;
    int windowWidth = 0;  // 0: the default window
    int windowHeight = 0;
    bool fullscreen = false;
    bool headless = false;
    std::string script;  // a file, or "-" for standard input
};

class CommandLine {
  public:
    // Exit code of a command line that cannot be used.
    static constexpr int kBadUsage = 2;

    struct Result {
        GameOptions options;
        // Set when the program should end now with this code (help, version, a bad flag);
        // `output` then holds what to print and `toStderr` where.
        std::optional<int> exitCode;
        std::string output;
        bool toStderr = false;
    };

    static Result Parse(int argc, char** argv);
    // Reads a seed: decimal digits only, 0 to 2^64 - 1. False for anything else (a sign, a
    // space, an empty text, a number out of range), leaving `seed` unspecified.
    static bool ParseSeed(std::string_view text, std::uint64_t& seed);
};
