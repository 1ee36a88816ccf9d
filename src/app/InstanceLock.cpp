/*
 * Holds an exclusive flock on the directory's own descriptor; the lock lasts as long as fd_ stays
 * open, so the object must outlive everything that uses the dir.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Outcome InstanceLock::Acquire(const std::filesystem::path& dir,
                                            std::string& message) {
    // flock treats two separate opens as rivals even within one process, so a lock still held here
    // would make a repeated Acquire on the same dir report heldElsewhere.
    Release();
    // O_CLOEXEC: a child the game starts (the link opener) must not keep the dir locked.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        message =
            "cannot open the data dir '" + dir.string() + "' to lock it: " + std::strerror(errno);
        return Outcome::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, since close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            message = "another Kinrow game is already running on the data dir '" + dir.string() +
                      "'; close it first, or start this one with another --data-dir";
            return Outcome::heldElsewhere;
        }
        message = "cannot lock '" + dir.string() + "': " + std::strerror(err);
        return Outcome::failed;
    }
    fd_ = fd;
    return Outcome::acquired;
}

void InstanceLock::Release() {
    // A negative fd_ means nothing is held, which makes repeated calls harmless.
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
