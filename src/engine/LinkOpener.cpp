#include "engine/LinkOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>

extern char** environ;

namespace eng {

namespace {

// The openers running now, by process id. An id stays here until its process has ended and
// just before it is reaped, so a signal sent to an id found here never reaches a stranger that
// was given the same id later. Never destroyed: a worker may still be waiting for its opener
// while the program's statics are torn down.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    std::set<pid_t> children;
};
Running& R() {
    static Running* running = new Running;
    return *running;
}

// Waits until `child` has ended, leaving it to be reaped; false when it cannot be waited for.
bool WaitForEnd(pid_t child) {
    siginfo_t info{};
    while (::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Signals every opener still listed with `signal`; false when none is left.
bool SignalAll(int signal) {
    Running& r = R();
    std::lock_guard lock(r.mutex);
    for (pid_t child : r.children)
        ::kill(child, signal);
    return !r.children.empty();
}

// Waits up to `ms` for the list of openers to empty; true when it did.
bool WaitForNone(int ms) {
    Running& r = R();
    std::unique_lock lock(r.mutex);
    return r.ended.wait_for(lock, std::chrono::milliseconds(ms),
                            [&r] { return r.children.empty(); });
}

}  // namespace

bool LinkOpener::Run(const std::string& program, const std::string& url, std::string& why) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        why = "no process could be started";
        return false;
    }
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    // The game ignores a closed pipe and a file size limit; the opener gets the usual defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::string programArg = program, urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t child = -1;
    Running& r = R();
    int spawned = 0;
    {
        // Listed as it starts, so StopAll cannot miss it.
        std::lock_guard lock(r.mutex);
        spawned = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv, environ);
        if (spawned == 0) r.children.insert(child);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        why = spawned == ENOENT ? program + " was not found"
                                : program + " could not be started: " + std::strerror(spawned);
        return false;
    }
    const bool ended = WaitForEnd(child);
    int status = 0;
    {
        std::lock_guard lock(r.mutex);
        r.children.erase(child);
        ::waitpid(child, &status, ended ? 0 : WNOHANG);
    }
    r.ended.notify_all();
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (!ended)
        why = program + " could not be waited for";
    else if (WIFEXITED(status))
        why = program + " ended with exit code " + std::to_string(WEXITSTATUS(status));
    else
        why = program + " was ended by signal " + std::to_string(WTERMSIG(status));
    return false;
}

void LinkOpener::StopAll() {
    if (!SignalAll(SIGTERM) || WaitForNone(kStopGraceMs)) return;
    if (SignalAll(SIGKILL)) WaitForNone(2000);
}

}  // namespace eng
