/*
 * Carries a one-line request and a one-line answer over a Unix socket between two launches of the
 * game. Open claims the socket's path and starts a thread on Serve, which takes one client at a
 * time, runs the callback and then answers. AskToRaise is the other end: it connects, checks the
 * peer, sends the request and waits. Close must stop the thread before it gives up the descriptor,
 * because both use listenFd_ without a lock.
 */
#include "app/RaiseDoor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "raised\n";

// Reads errno, so it has to be called before any cleanup that could change it.
std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The socket's address; false when the path does not fit one.
bool AddressOf(const fs::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The text needs room for its terminating zero as well: with Linux's 108-byte sun_path, 107
    // characters fit and 108 are refused.
    if (text.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// True when `path` is a socket that belongs to this user (no link is followed).
bool IsOurSocket(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

// The kernel supplies these credentials, so the answer does not rest on anything the peer sends.
bool PeerIsUs(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Reads until `expected` has arrived whole, the other side stops, or `timeoutMs` passes.
bool Receive(int fd, const char* expected, int timeoutMs) {
    const std::size_t length = std::strlen(expected);
    std::string got;
    // A stream may deliver the text in pieces: "rai" and then "se\n" add up to the 6 bytes of the
    // request and match. Extra bytes in the last read, as in "raise\nx", make the final comparison
    // fail.
    while (got.size() < length) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) return false;
        char buffer[16];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        got.append(buffer, std::size_t(n));
    }
    return got == expected;
}

// MSG_NOSIGNAL turns a peer that has already hung up into a failed send instead of a SIGPIPE that
// would end the process. A partial send counts as failure too.
bool SendAll(int fd, const char* text) {
    return ::send(fd, text, std::strlen(text), MSG_NOSIGNAL) == ssize_t(std::strlen(text));
}

}  // namespace

RaiseDoor::~RaiseDoor() {
    Close();
}

bool RaiseDoor::Open(const fs::path& dir, std::function<void()> raise, std::string* error) {
    Close();
    const fs::path path = dir / kFileName;
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        if (error) *error = "the data dir's path is too long for a socket";
        return false;
    }
    // The caller holds the dir's lock, so a socket of ours left there is one a game that ended
    // without removing it left behind. Anything else of that name is not ours to remove.
    struct stat st {};
    // bind fails on a path that already exists, so a leftover socket has to go first.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!IsOurSocket(path)) {
            if (error) *error = path.string() + " is there and is not the game's socket";
            return false;
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = Reason("socket");
        return false;
    }
    // The mode is narrowed before listen, and until listen a connection is refused, so no client
    // gets in under the wider mode.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
        if (error) *error = Reason("cannot make the socket");
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // The members Serve reads are set before its thread starts.
    listenFd_ = fd;
    path_ = path;
    raise_ = std::move(raise);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void RaiseDoor::Close() {
    if (listenFd_ < 0) return;
    // A listening socket shut down makes the waiting accept return at once.
    ::shutdown(listenFd_, SHUT_RDWR);
    // Joined before the descriptor is closed, so the thread cannot call accept on a number that
    // has been closed or reused.
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    if (IsOurSocket(path_)) ::unlink(path_.c_str());
    path_.clear();
}

void RaiseDoor::Serve() {
    for (;;) {
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // shut down
        }
        // A client that fails either check is closed without an answer, and the loop goes on to
        // the next one.
        if (PeerIsUs(client) && Receive(client, kRequest, 1000)) {
            // The answer is sent after the callback returns, so an asker that receives it knows
            // the callback has run.
            if (raise_) raise_();
            SendAll(client, kAnswer);
        }
        ::close(client);
    }
}

bool RaiseDoor::AskToRaise(const fs::path& dir, int timeoutMs, std::string* error) {
    const fs::path path = dir / kFileName;
    sockaddr_un address;
    if (!AddressOf(path, address) || !IsOurSocket(path)) {
        if (error) *error = "the running game has no socket to be asked through";
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = Reason("socket");
        return false;
    }
    bool answered = false;
    // The peer is checked before anything is sent. Each failed step sets its own error, and all of
    // them reach the single close below. A socket file that no process listens on fails here, at
    // connect.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (error) *error = Reason("the running game does not answer");
    } else if (!PeerIsUs(fd)) {
        if (error) *error = "the socket is held by another user";
    } else if (!SendAll(fd, kRequest) || !Receive(fd, kAnswer, timeoutMs)) {
        if (error) *error = "the running game did not answer in time";
    } else {
        answered = true;
    }
    ::close(fd);
    return answered;
}
