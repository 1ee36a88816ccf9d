#pragma once
// Shared helpers for the save store's tests: a temporary data dir, a fixture with a fresh
// in-memory store on it, a store that records (and can fail) writes, an independent JSON reader
// (SQLite's own JSON functions), and running a piece of a test in a child process.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/ScratchDir.h"
#include "support/TestScene.h"

namespace testdata {

// The temporary data dir of the store's tests.
using TempDir = testsupport::ScratchDir;

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Files in `dir` whose names start with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

// An in-memory store that records every value set and every save, and can be told to fail.
class RecordingStore : public eng::MemoryPreferenceStore {
  public:
    explicit RecordingStore(std::filesystem::path dir = {})
        : MemoryPreferenceStore(std::move(dir)) {}

    void SetString(std::string_view key, std::string_view value) override {
        writes.emplace_back(std::string(key), std::string(value));
        MemoryPreferenceStore::SetString(key, value);
    }
    bool Save() override {
        ++saves;
        if (failSaves)
            error = "disk full";
        else
            error.clear();
        return !failSaves;
    }
    const std::string& LastError() const override { return error; }

    std::vector<std::pair<std::string, std::string>> writes;
    int saves = 0;
    bool failSaves = false;
    std::string error;
};

// The value at `path` (SQLite JSON path, e.g. "$[0].ID") of `json`, read by SQLite's own JSON
// reader, as SQLite prints it; empty when the text is not valid JSON.
inline std::optional<std::string> IndependentJson(const std::string& json,
                                                  const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, "SELECT json_valid(?1), json_extract(?1, ?2), json_type(?1, ?2)", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, json.data(), int(json.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, path.data(), int(path.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // Booleans come back from json_extract as 1/0; their type tells them apart.
            std::string typeName = type ? type : "";
            if (typeName == "true" || typeName == "false")
                out = typeName;
            else
                out = value ? value : "";
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Starts `body` in a child process that exits with its result and never returns into the test
// runner. With `unprivileged`, a child running as root first becomes the nobody user, so file
// permissions apply to it.
inline pid_t RunInChildAsync(const std::function<int()>& body, bool unprivileged = false) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            code = 99;
        else
            code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    return pid;
}

// The exit code of `child` (or 128 + the signal that ended it).
inline int WaitForChild(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `body` in a child process and returns its exit code.
inline int RunInChild(const std::function<int()>& body, bool unprivileged = false) {
    return WaitForChild(RunInChildAsync(body, unprivileged));
}

}  // namespace testdata

// A fresh scene (from SceneTest) and a fresh in-memory store on a temporary data dir.
class DataTest : public SceneTest {
  protected:
    DataTest() {
        auto recording = std::make_unique<testdata::RecordingStore>(dir.path());
        store = recording.get();
        eng::PreferenceStore::SetCurrent(std::move(recording));
    }
    ~DataTest() override { eng::PreferenceStore::SetCurrent(nullptr); }

    std::string Stored(const std::string& key) const { return store->GetString(key); }
    void Store(const std::string& key, const std::string& text) { store->SetString(key, text); }
    // Forgets what was recorded so far (values stay).
    void ForgetWrites() {
        store->writes.clear();
        store->saves = 0;
    }
    int WritesOf(const std::string& key) const {
        int n = 0;
        for (auto& [k, v] : store->writes)
            n += k == key;
        return n;
    }

    testdata::TempDir dir;
    testdata::RecordingStore* store = nullptr;
};
