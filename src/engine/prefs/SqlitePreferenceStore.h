#pragma once
// Preferences in an SQLite database, table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Values set are written by Save in one committed transaction with synchronous=FULL and a
// rollback journal (a WAL database could not be opened read-only without its side files). Only
// keys set through this store are written, so two processes that save different keys keep both;
// a process that finds the database locked waits for it (busy timeout) instead of failing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;

namespace eng {

class SqlitePreferenceStore : public PreferenceStore {
  public:
    // How long a save or read waits for another process to release the database.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens the database at `file` (creating it and its table unless `readOnly`) and reads what
    // it holds. Null with `error` set when the file cannot be used; the file is then unchanged.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       bool readOnly, std::string& error);
    ~SqlitePreferenceStore() override;

    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override;

    Mode StoreMode() const override { return readOnly_ ? Mode::readOnly : Mode::persistent; }
    const std::string& LastError() const override { return lastError_; }
    const std::filesystem::path& Directory() const override { return dir_; }

  private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path dir, bool readOnly);

    bool Prepare(std::string& error);
    bool ReadAll(std::string& error);
    // The stored value of `key`; false when the database could not be read.
    bool ReadOne(std::string_view key, std::string& value, bool& found);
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
    std::string lastError_;
};

}  // namespace eng
