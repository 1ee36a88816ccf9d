#pragma once
// Preferences in an SQLite database, table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Values set are written by Save in one committed transaction with synchronous=FULL and a
// rollback journal (a WAL database could not be opened read-only without its side files). Only
// keys set through this store are written, so two processes that save different keys keep both.
// A process that finds the database locked waits for it, but briefly (the game calls from its
// frame): a save that could not get the lock in time fails, keeps its values and goes out with
// the next save or the next Retry, and a read answers with what was read before.
//
// A database locked when the store opens is not waited for beyond that: the store starts
// unread, answers every read with the empty text (the game starts its records as on a first
// run) and keeps what is set. The first save or Retry that finds it free reads it; a record set
// meanwhile that is also stored is joined with the stored one by the installed Merge (so
// progress made before is kept and this run's changes are added), and saved.
//
// A database whose prefs table does not keep one value per key (no unique index on `key`) is
// refused when it is opened: saving into it would add rows that reads never see.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;

namespace eng {

class SqlitePreferenceStore : public PreferenceStore {
  public:
    // The longest a save or a read waits, in all, for another process to release the database:
    // these run on the game's frame.
    static constexpr int kBusyWaitMs = 100;
    // The same for the last save when the run ends: there is no later one.
    static constexpr int kOpenWaitMs = 5000;

    // Opens the database at `file` (creating it and its table unless `readOnly`) and reads what
    // it holds, waiting at most kBusyWaitMs for another program's lock; a database still locked
    // then gives a store that waits for it (WaitingForDatabase). Null with `error` set when the
    // file cannot be used, and `notice` the reason for the player; the file is then unchanged.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       bool readOnly, std::string& error,
                                                       std::string* notice = nullptr);
    ~SqlitePreferenceStore() override;

    std::string GetString(std::string_view key) override;
    std::string NotText(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override { return SaveWaiting(kBusyWaitMs); }
    bool SaveBeforeExit() override { return SaveWaiting(kOpenWaitMs); }

    void SetMerge(Merge merge) override { merge_ = std::move(merge); }
    bool NeedsRetry() const override;
    bool Retry() override;
    // The records are not read yet: another program held the database when the store opened.
    bool WaitingForDatabase() const { return unread_; }

    Mode StoreMode() const override {
        return gaveUp_ ? Mode::memoryOnly : readOnly_ ? Mode::readOnly : Mode::persistent;
    }
    const std::string& LastError() const override { return lastError_; }
    const std::filesystem::path& Directory() const override { return dir_; }
    void KeepInMemory(std::string_view key) override;

  private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path dir, bool readOnly);

    // Checks the prefs table, makes it if missing (unless read-only) and reads every record.
    bool ReadDatabase(std::string& error);
    // The last failure was another process's lock.
    bool HeldElsewhere() const;
    // What the player is told when the database cannot be opened, by the last error.
    std::string OpenFailureNotice();
    // Reads the records of a store that opened unread, waiting at most `milliseconds`, and joins
    // what was set meanwhile with what is stored. False while the database is still held, or
    // when it turned out unusable (then GiveUp).
    bool ReadWhenFree(int milliseconds);
    // For the rest of the run nothing is read or written: a database that could not be used.
    void GiveUp(const std::string& error);
    // Saving works again: the notices of failed saves no longer hold.
    void WithdrawFailures();
    // Why the existing prefs table cannot hold one value per key; empty when it can (or when
    // there is no table yet).
    std::string ShapeProblem();
    // Whether the prefs table was made WITHOUT ROWID.
    bool WithoutRowid();
    // Starts the wait allowance of one save or read (or of the opening).
    void StartWaiting(int milliseconds = kBusyWaitMs);
    static int OnBusy(void* self, int attempts);
    // What the player is told about the last failed save, by the database's error code.
    std::string FailureNotice() const;
    // Whether a write may have failed for want of room: the disk has none left, or a file size
    // limit leaves too little for a save.
    bool NoRoomToWrite() const;
    bool ReadAll(std::string& error);
    // The stored value of `key`; false when the database could not be read.
    bool ReadOne(std::string_view key, std::string& value, bool& found);
    // Writes what is pending, waiting at most `milliseconds` for the database.
    bool SaveWaiting(int milliseconds);
    bool WritePending();
    bool Execute(const char* sql);
    std::string DatabaseError() const;

    sqlite3* db_;
    std::filesystem::path dir_;
    bool readOnly_;
    bool hasTable_ = true;
    // What the database held at opening, refreshed by every read: the answer when a read fails.
    std::map<std::string, std::string, std::less<>> known_;
    // Values set and not yet durable.
    std::map<std::string, std::string, std::less<>> pending_;
    // Keys never written in this run, with the values set for them.
    std::map<std::string, std::string, std::less<>> memoryOnly_;
    std::set<std::string, std::less<>> keptInMemory_;
    // Keys whose stored value, when last read, was a BLOB rather than a text.
    std::set<std::string, std::less<>> blobs_;
    // A record set while the store was unread and found stored when it was read: what goes out
    // (the stored text with this run's changes) and the latest text the run set. A later change
    // from `latest` is applied to `merged` in the same way.
    struct Joined {
        std::string merged, latest;
    };
    std::map<std::string, Joined, std::less<>> joined_;
    // The values set for each key while unread, in order (a value set twice in a row once).
    std::map<std::string, std::vector<std::string>, std::less<>> setWhileUnread_;
    Merge merge_;
    bool unread_ = false;
    bool gaveUp_ = false;
    // Notices of failed saves, withdrawn when a save succeeds.
    std::set<std::string> failures_;
    std::chrono::steady_clock::time_point waitUntil_;
    std::string lastError_;
    int lastCode_ = 0;   // the database's code for lastError_
    int lastErrno_ = 0;  // and the system's, when a system call failed
};

}  // namespace eng
