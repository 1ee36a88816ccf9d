#pragma once
// A second `kinrow` started on a data dir that a running game holds asks that game to bring its
// window to the front, through a Unix socket in the data dir ("kinrow.raise"). Only the game
// that holds the dir's lock makes the socket, readable and writable by its owner alone; each
// side checks that the other runs as the same user, and a file of that name that is not such a
// socket is left alone and not used.
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

class RaiseDoor {
  public:
    RaiseDoor() = default;
    RaiseDoor(const RaiseDoor&) = delete;
    RaiseDoor& operator=(const RaiseDoor&) = delete;
    ~RaiseDoor();

    static constexpr const char* kFileName = "kinrow.raise";

    // The running game's side: makes the socket in `dir` and answers every request on a thread
    // of its own by calling `raise` (which must be safe from any thread). False, with `error`,
    // when the socket cannot be made; the game plays on without it.
    bool Open(const std::filesystem::path& dir, std::function<void()> raise, std::string* error);
    // Stops answering and removes the socket.
    void Close();

    // The second launch's side: asks the game holding `dir` to raise its window and waits up to
    // `timeoutMs` for its answer. False, with `error`, when no game answered.
    static bool AskToRaise(const std::filesystem::path& dir, int timeoutMs, std::string* error);

  private:
    void Serve();

    int listenFd_ = -1;
    std::filesystem::path path_;
    std::function<void()> raise_;
    std::thread thread_;
};
