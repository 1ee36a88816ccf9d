#pragma once
// Runs the built `kinrow` program as a child process, with a script on its standard input, a
// temporary HOME (so the player's real data dir is never reached) and the outputs captured.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

// A headless game that holds `dataDir` while a test acts beside it. It is started on a script
// pipe with HOME at `home`; FirstState is its answer to `state` once its start-up (and every
// first save) is done, and Ask drives it further. It runs until Finish ends its script, or Kill.
class HeldGame {
  public:
    HeldGame(const std::filesystem::path& dataDir, const std::filesystem::path& home) {
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) {
            ADD_FAILURE() << "no pipe for the held game";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            ::setenv("HOME", home.c_str(), 1);
            ::alarm(kKinrowRunSeconds);  // kept across exec
            const std::string binary = KinrowBinary();
            const std::string dir = dataDir.string();
            ::execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", dir.c_str(),
                    "--script", "-", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        script_ = toGame[1];
        answers_ = fromGame[0];
        firstState_ = Ask("tick 2\nstate\n");
    }
    ~HeldGame() {
        if (pid_ > 0) Kill();
    }
    HeldGame(const HeldGame&) = delete;
    HeldGame& operator=(const HeldGame&) = delete;

    const std::string& FirstState() const { return firstState_; }
    // Sends `commands`, then reads the one answer line the last of them gives ("" when the game
    // took no script or gave no answer).
    std::string Ask(const std::string& commands) {
        if (::write(script_, commands.data(), commands.size()) != ssize_t(commands.size())) {
            ADD_FAILURE() << "the held game took no script";
            return {};
        }
        std::string line;
        char c = 0;
        while (::read(answers_, &c, 1) == 1 && c != '\n')
            line.push_back(c);
        return line;
    }
    // Ends its script and waits for it: its exit code (128 + the signal when one ended it).
    int Finish() { return End(false); }
    // Ends it at once, as a crash would.
    void Kill() { End(true); }

  private:
    int End(bool kill) {
        if (pid_ <= 0) return -1;
        if (kill) ::kill(pid_, SIGKILL);
        ::close(script_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(answers_);
        pid_ = -1;
        return testsupport::ExitCodeOf(status);
    }

    pid_t pid_ = -1;
    int script_ = -1;
    int answers_ = -1;
    std::string firstState_;
};

// The lines of a text.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
