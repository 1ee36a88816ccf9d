#pragma once
// Preferences in an SQLite database, table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Values set are written by Save in one committed transaction with synchronous=FULL and a
// rollback journal (a WAL database could not be opened read-only without its side files). Only
// keys set through this store are written, so two processes that save different keys keep both.
// A process that finds the database locked waits for it, but briefly (the game calls from its
// frame): a save that could not get the lock in time fails, keeps its values and goes out with
// the next save, and a read answers with what was read before.
//
// A database whose prefs table does not keep one value per key (no unique index on `key`) is
// refused when it is opened: saving into it would add rows that reads never see.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;

namespace eng {

class SqlitePreferenceStore : public PreferenceStore {
  public:
    // The longest a save or a read waits, in all, for another process to release the database:
    // these run on the game's frame.
    static constexpr int kBusyWaitMs = 100;
    // The same for opening, which runs once at start-up before the first frame, and for the last
    // save when the run ends.
    static constexpr int kOpenWaitMs = 5000;

    // Opens the database at `file` (creating it and its table unless `readOnly`) and reads what
    // it holds. Null with `error` set when the file cannot be used; the file is then unchanged.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       bool readOnly, std::string& error);
    ~SqlitePreferenceStore() override;

    std::string GetString(std::string_view key) override;
    std::string NotText(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override { return SaveWaiting(kBusyWaitMs); }
    bool SaveBeforeExit() override { return SaveWaiting(kOpenWaitMs); }

    Mode StoreMode() const override { return readOnly_ ? Mode::readOnly : Mode::persistent; }
    const std::string& LastError() const override { return lastError_; }
    const std::filesystem::path& Directory() const override { return dir_; }
    void KeepInMemory(std::string_view key) override;

  private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path dir, bool readOnly);

    bool Prepare(std::string& error);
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
    std::chrono::steady_clock::time_point waitUntil_;
    std::string lastError_;
    int lastCode_ = 0;   // the database's code for lastError_
    int lastErrno_ = 0;  // and the system's, when a system call failed
};

}  // namespace eng
