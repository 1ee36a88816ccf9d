#pragma once
// Runs the built `kinrow` program as a child process, with a script on its standard input, a
// temporary HOME (so the player's real data dir is never reached) and the outputs captured.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchDir.h"

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using TempDir = testsupport::ScratchDir;

inline std::string KinrowBinary() {
    return std::string(KINROW_BINARY_DIR) + "/src/app/kinrow";
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run that has not ended by then is stopped (SIGALRM), so a program that hangs fails its test
// instead of holding up the suite.
inline constexpr unsigned kKinrowRunSeconds = 120;

// Runs the program `binary` with `args`, feeding `input` on stdin. `env` adds or replaces
// variables; `beforeExec` runs in the child just before the program starts (limits, signal
// dispositions).
inline ProcessResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                                const std::string& input, const TempDir& scratch,
                                const std::vector<std::pair<std::string, std::string>>& env = {},
                                const std::function<void()>& beforeExec = {}) {
    const auto in = scratch.path() / "stdin.txt";
    const auto out = scratch.path() / "stdout.txt";
    const auto err = scratch.path() / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", scratch.path().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        const int fdIn = ::open(in.c_str(), O_RDONLY);
        const int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fdIn, 0);
        ::dup2(fdOut, 1);
        ::dup2(fdErr, 2);
        if (beforeExec) beforeExec();
        ::alarm(kKinrowRunSeconds);  // kept across exec
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    return result;
}

// Runs the built kinrow with `args`, feeding `input` on stdin (see RunProgram).
inline ProcessResult RunKinrow(const std::vector<std::string>& args, const std::string& input,
                               const TempDir& scratch,
                               const std::vector<std::pair<std::string, std::string>>& env = {},
                               const std::function<void()>& beforeExec = {}) {
    return RunProgram(KinrowBinary(), args, input, scratch, env, beforeExec);
}

// The lines of a text.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
