#pragma once
// A private session bus (dbus-daemon --session) and a stand-in settings portal on it
// (support/mock_portal.py), for the tests of the appearance the game reads from the desktop.
// Both end with the object. Where dbus-daemon or Python's D-Bus bindings are missing, Usable()
// says why and the test is skipped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

// A child process with its standard input and output on pipes.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    bool Start(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        return pid_ > 0;
    }
    // The next line the child writes (without its newline), or "" when none comes in time.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd fd{fromChild_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0) return {};
            char chunk[256];
            const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, std::size_t(n));
        }
    }
    void Write(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(toChild_, text.data(), text.size());
    }
    void Stop() {
        if (toChild_ >= 0) ::close(toChild_), toChild_ = -1;
        if (fromChild_ >= 0) ::close(fromChild_), fromChild_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string buffer_;
};

class SessionBus {
  public:
    // The Python that has the D-Bus bindings: Debian's own.
    static constexpr const char* kPython = "/usr/bin/python3";

    // Empty when the tools are there; otherwise what is missing.
    static std::string Missing() {
        if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
            return "dbus-daemon is not installed (package dbus-daemon)";
        const std::string check = std::string(kPython) +
                                  " -c 'import dbus, dbus.mainloop.glib; from gi.repository "
                                  "import GLib' >/dev/null 2>&1";
        if (std::system(check.c_str()) != 0)
            return "Python's D-Bus bindings are missing (packages python3-dbus, python3-gi)";
        return {};
    }

    // Starts the bus; its address, or "" when it did not start.
    std::string Start() {
        if (!daemon_.Start(
                {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}))
            return {};
        address_ = daemon_.ReadLine();
        return address_;
    }
    const std::string& Address() const { return address_; }

    // Starts the stand-in portal with these arguments; true once it owns its name.
    bool StartPortal(const std::vector<std::string>& args) {
        std::vector<std::string> argv{
            "env", "DBUS_SESSION_BUS_ADDRESS=" + address_, kPython,
            std::string(KINROW_TEST_SOURCE_DIR) + "/tests/support/mock_portal.py"};
        argv.insert(argv.end(), args.begin(), args.end());
        return portal_.Start(argv) && portal_.ReadLine() == "ready";
    }
    // Sends a command to the portal ("set color-scheme 1") and waits until it has acted.
    bool Tell(const std::string& command) {
        portal_.Write(command);
        return portal_.ReadLine().rfind("sent", 0) == 0;
    }

  private:
    Child daemon_;
    Child portal_;
    std::string address_;
};

}  // namespace testsupport
