#pragma once
// One game per data dir: an advisory lock on the data dir itself, held while the game runs. The
// operating system drops it when the process ends in any way, so a crash never leaves the dir
// locked. Locking the dir rather than a file in it means nothing in the dir can defeat it: a
// deleted or replaced lock file would let a second game lock a new one.
#include <filesystem>
#include <string>

class InstanceLock {
  public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    enum class Outcome { acquired, heldElsewhere, failed };
    // Takes the lock of `dir` without waiting. `message` tells why when it is not acquired.
    Outcome Acquire(const std::filesystem::path& dir, std::string& message);
    void Release();

  private:
    int fd_ = -1;
};
