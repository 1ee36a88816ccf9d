#pragma once
// A second process that holds a SQLite database with an exclusive lock (BEGIN EXCLUSIVE), as
// another program might, until the test lets go.
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A second process that holds the database with an exclusive lock until Release (or for ten
// seconds), as another program might; `changes` (SQL) are made inside the lock, committed when it
// lets go.
class DatabaseHolder {
  public:
    explicit DatabaseHolder(const std::filesystem::path& file, const std::string& changes = {}) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, ("BEGIN EXCLUSIVE;" + changes).c_str(), nullptr, nullptr, nullptr);
            (void)!::write(ready[1], "x", 1);
            struct pollfd told {
                release_[0], POLLIN, 0
            };
            ::poll(&told, 1, 10000);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        char byte;
        held_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~DatabaseHolder() { Release(); }
    bool Held() const { return held_; }
    // Whether it still holds the lock (it has not let go on its own).
    bool StillHolding() const {
        int status = 0;
        return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
    }
    void Release() {
        if (pid_ <= 0) return;
        (void)!::write(release_[1], "x", 1);
        ::waitpid(pid_, nullptr, 0);
        ::close(release_[0]);
        ::close(release_[1]);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};
