#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "engine/Log.h"

namespace eng {

namespace {

constexpr const char* kHeldMessage =
    "another program holds the database (it is locked), so it cannot be read yet";

// Frees a prepared statement however the function using it returns.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return handle != nullptr; }
};

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const std::filesystem::path& file, bool readOnly, std::string& error, std::string* notice) {
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        if (notice) *notice = "the save file cannot be used";
        return nullptr;
    }
    // A file that only opens for reading (its permissions) is used read-only, not failed on.
    readOnly = readOnly || sqlite3_db_readonly(db, "main") == 1;
    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(db, file.parent_path(), readOnly));
    sqlite3_busy_handler(db, &SqlitePreferenceStore::OnBusy, store.get());
    sqlite3_extended_result_codes(db, 1);
    // Start-up waits no longer for another program than a frame would.
    store->StartWaiting(kBusyWaitMs);
    if (store->ReadDatabase(error)) return store;
    if (store->HeldElsewhere()) {
        // Read once the holder lets go (Retry); meanwhile the run goes on in memory.
        store->unread_ = true;
        store->lastError_ = kHeldMessage;
        store->lastCode_ = SQLITE_BUSY;
        return store;
    }
    if (notice) *notice = store->OpenFailureNotice();
    return nullptr;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, std::filesystem::path dir, bool readOnly)
    : db_(db), dir_(std::move(dir)), readOnly_(readOnly) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_close(db_);
}

bool SqlitePreferenceStore::ReadDatabase(std::string& error) {
    // Before anything is written to the file, so a refused one is left exactly as it was.
    error = ShapeProblem();
    if (!error.empty()) return false;
    if (!readOnly_) {
        // The rollback journal keeps the database readable from a read-only dir; FULL syncs the
        // journal and the database before a commit returns.
        const bool ok =
            Execute("PRAGMA journal_mode=DELETE") && Execute("PRAGMA synchronous=FULL") &&
            Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        if (!ok) {
            error = DatabaseError();
            return false;
        }
    }
    return ReadAll(error);
}

bool SqlitePreferenceStore::HeldElsewhere() const {
    const int code = sqlite3_errcode(db_) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string SqlitePreferenceStore::OpenFailureNotice() {
    lastCode_ = sqlite3_extended_errcode(db_);
    lastErrno_ = sqlite3_system_errno(db_);
    const std::string notice = FailureNotice();
    return notice == "the disk is full" ? notice : "the save file cannot be used";
}

std::string SqlitePreferenceStore::ShapeProblem() {
    Statement kind(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!kind) return DatabaseError();
    int step = sqlite3_step(kind.handle);
    if (step == SQLITE_ROW && ColumnText(kind.handle, 0) != "table")
        return "its prefs is a " + ColumnText(kind.handle, 0) + ", not a table";
    if (step != SQLITE_ROW && step != SQLITE_DONE) return DatabaseError();

    Statement columns(db_, "SELECT name, upper(type), pk FROM pragma_table_info('prefs')");
    if (!columns) return DatabaseError();
    bool hasKey = false, hasValue = false, hasTable = false, keyIsRowid = false;
    int primaryColumns = 0;
    while ((step = sqlite3_step(columns.handle)) == SQLITE_ROW) {
        hasTable = true;
        const std::string name = ColumnText(columns.handle, 0);
        const bool primary = sqlite3_column_int(columns.handle, 2) > 0;
        primaryColumns += primary;
        if (name == "key") keyIsRowid = primary && ColumnText(columns.handle, 1) == "INTEGER";
        hasKey = hasKey || name == "key";
        hasValue = hasValue || name == "value";
    }
    if (step != SQLITE_DONE) return DatabaseError();
    if (!hasTable) return {};
    if (!hasKey || !hasValue) return "its prefs table has no key and value columns";
    // An INTEGER PRIMARY KEY alone is the row number under another name (unless the table has
    // no row numbers): it holds whole numbers only, never a key's name.
    if (keyIsRowid && primaryColumns == 1 && !WithoutRowid())
        return "its prefs table's key column is an INTEGER PRIMARY KEY, which holds whole "
               "numbers only, not names";

    // A unique index over the key column alone: a primary key, a UNIQUE constraint or a unique
    // index made by hand. A partial one does not cover every row.
    Statement indexes(
        db_, "SELECT name FROM pragma_index_list('prefs') WHERE \"unique\" AND NOT partial");
    Statement indexColumns(db_, "SELECT group_concat(name, ',') FROM pragma_index_info(?1)");
    if (!indexes || !indexColumns) return DatabaseError();
    while ((step = sqlite3_step(indexes.handle)) == SQLITE_ROW) {
        sqlite3_reset(indexColumns.handle);
        if (!BindText(indexColumns.handle, 1, ColumnText(indexes.handle, 0)))
            return DatabaseError();
        if (sqlite3_step(indexColumns.handle) == SQLITE_ROW &&
            ColumnText(indexColumns.handle, 0) == "key")
            return {};
    }
    if (step != SQLITE_DONE) return DatabaseError();
    return "its prefs table does not keep one value per key: the key column is not unique";
}

bool SqlitePreferenceStore::WithoutRowid() {
    Statement list(db_, "SELECT wr FROM pragma_table_list('prefs') WHERE schema = 'main'");
    return list && sqlite3_step(list.handle) == SQLITE_ROW &&
           sqlite3_column_int(list.handle, 0) != 0;
}

void SqlitePreferenceStore::StartWaiting(int milliseconds) {
    waitUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

int SqlitePreferenceStore::OnBusy(void* self, int) {
    const auto& store = *static_cast<SqlitePreferenceStore*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (now >= store.waitUntil_) return 0;
    // Short naps: the lock is taken soon after it is free, and the allowance is kept.
    const auto nap = std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(1),
                                                                   store.waitUntil_ - now);
    std::this_thread::sleep_for(nap);
    return 1;
}

bool SqlitePreferenceStore::NoRoomToWrite() const {
    // The system's code of a failed write is not always the one SQLite reports (later calls,
    // the rollback's, overwrite it), so the room itself is looked at.
    struct statvfs disk {};
    if (::statvfs(dir_.c_str(), &disk) == 0 && disk.f_bavail == 0) return true;
    // A file size limit too small for the database and a journal as large as it.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(dir_ / kPreferenceFileName, ec);
    return !ec && limit.rlim_cur < 2 * size + 64 * 1024;
}

std::string SqlitePreferenceStore::FailureNotice() const {
    // A write the system refused for want of room (no space, a quota, a file size limit) is a
    // full disk to the player, whichever code the database gives it.
    const bool noRoom = lastErrno_ == ENOSPC || lastErrno_ == EDQUOT || lastErrno_ == EFBIG;
    if ((lastCode_ & 0xff) == SQLITE_IOERR && (noRoom || NoRoomToWrite()))
        return "the disk is full";
    switch (lastCode_ & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the save file";
        case SQLITE_READONLY:
            return "the save file is read-only";
        default:
            return "the save file cannot be written";
    }
}

void SqlitePreferenceStore::KeepInMemory(std::string_view key) {
    const std::string name(key);
    if (!keptInMemory_.insert(name).second) return;
    if (auto set = pending_.find(name); set != pending_.end()) {
        memoryOnly_.insert_or_assign(name, std::move(set->second));
        pending_.erase(set);
    }
}

bool SqlitePreferenceStore::ReadAll(std::string& error) {
    Statement hasTable(db_,
                       "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs'");
    if (!hasTable || sqlite3_step(hasTable.handle) != SQLITE_ROW) {
        error = DatabaseError();
        return false;
    }
    // A read-only database that was never given the table simply holds nothing yet.
    hasTable_ = sqlite3_column_int(hasTable.handle, 0) != 0;
    if (!hasTable_) return true;

    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select) {
        error = DatabaseError();
        return false;
    }
    int step;
    while ((step = sqlite3_step(select.handle)) == SQLITE_ROW)
        known_.insert_or_assign(ColumnText(select.handle, 0), ColumnText(select.handle, 1));
    if (step != SQLITE_DONE) {
        error = DatabaseError();
        known_.clear();
        return false;
    }
    return true;
}

std::string SqlitePreferenceStore::GetString(std::string_view key) {
    if (auto set = joined_.find(key); set != joined_.end()) return set->second.latest;
    if (auto set = pending_.find(key); set != pending_.end()) return set->second;
    if (auto set = memoryOnly_.find(key); set != memoryOnly_.end()) return set->second;
    // Nothing can be read yet: the game starts this record as on a first run.
    if (unread_ || gaveUp_) return {};
    StartWaiting();
    std::string value;
    bool found = false;
    if (ReadOne(key, value, found)) {
        if (found)
            known_.insert_or_assign(std::string(key), value);
        else
            known_.erase(std::string(key));
        return value;
    }
    log::Error("[PreferenceStore] Could not read \"", key, "\" from ", dir_.string(), "/",
               kPreferenceFileName, ": ", DatabaseError(), "; using the value read earlier");
    auto earlier = known_.find(key);
    return earlier == known_.end() ? std::string() : earlier->second;
}

bool SqlitePreferenceStore::ReadOne(std::string_view key, std::string& value, bool& found) {
    found = false;
    if (!hasTable_) return true;
    Statement select(db_, "SELECT value FROM prefs WHERE key = ?1");
    if (!select || !BindText(select.handle, 1, key)) return false;
    const int step = sqlite3_step(select.handle);
    found = step == SQLITE_ROW;
    // The type first: reading the value as text converts it.
    if (found && sqlite3_column_type(select.handle, 0) == SQLITE_BLOB)
        blobs_.insert(std::string(key));
    else
        blobs_.erase(std::string(key));
    if (found) value = ColumnText(select.handle, 0);
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

std::string SqlitePreferenceStore::NotText(std::string_view key) const {
    if (pending_.count(key) != 0 || memoryOnly_.count(key) != 0 || blobs_.count(key) == 0)
        return {};
    return "the stored value is a BLOB, not a text";
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (gaveUp_ || keptInMemory_.count(key) != 0) {
        memoryOnly_.insert_or_assign(std::string(key), std::string(value));
        return;
    }
    if (unread_) {
        auto& texts = setWhileUnread_[std::string(key)];
        if (texts.empty() || texts.back() != value) texts.emplace_back(value);
    }
    if (auto set = joined_.find(key); set != joined_.end()) {
        // Each change is applied to what goes out, as it is made.
        auto merged = merge_ ? merge_(set->second.merged, set->second.latest, value) : std::nullopt;
        set->second.latest = std::string(value);
        if (!merged) {
            joined_.erase(set);
            KeepInMemory(key);
            memoryOnly_.insert_or_assign(std::string(key), std::string(value));
            return;
        }
        set->second.merged = *merged;
        pending_.insert_or_assign(std::string(key), std::move(*merged));
        return;
    }
    pending_.insert_or_assign(std::string(key), std::string(value));
}

bool SqlitePreferenceStore::NeedsRetry() const {
    if (gaveUp_) return false;
    return unread_ || (!readOnly_ && !pending_.empty() && (lastCode_ & 0xff) == SQLITE_BUSY &&
                       !lastError_.empty());
}

bool SqlitePreferenceStore::Retry() {
    if (!NeedsRetry()) return false;
    // Never waits: the frame loop calls it.
    return SaveWaiting(0);
}

bool SqlitePreferenceStore::ReadWhenFree(int milliseconds) {
    StartWaiting(milliseconds);
    std::string error;
    if (!ReadDatabase(error)) {
        if (HeldElsewhere()) {
            lastError_ = kHeldMessage;
            lastCode_ = SQLITE_BUSY;
            return false;
        }
        GiveUp(error);
        return false;
    }
    unread_ = false;
    int joined = 0;
    for (auto& [key, texts] : setWhileUnread_) {
        auto stored = known_.find(key);
        auto latest = pending_.find(key);
        if (stored == known_.end() || latest == pending_.end()) continue;
        // Each change of the run, in order, on top of what is stored: a switch turned off and on
        // again ends on, a count raised twice is raised by both.
        std::optional<std::string> merged = stored->second;
        for (std::size_t i = 1; merged && i < texts.size(); ++i)
            merged = merge_ ? merge_(*merged, texts[i - 1], texts[i]) : std::nullopt;
        if (!merged) {
            log::Warning("[PreferenceStore] The stored record \"", key,
                         "\" cannot be joined with the changes made while it could not be read; "
                         "it is left as it is and those changes are kept for this run only");
            KeepInMemory(key);
            continue;
        }
        joined_.insert_or_assign(key, Joined{*merged, latest->second});
        latest->second = std::move(*merged);
        ++joined;
    }
    setWhileUnread_.clear();
    log::Info("[PreferenceStore] The save file is free again: its records are read, ", joined,
              " joined with the changes made meanwhile");
    return true;
}

void SqlitePreferenceStore::GiveUp(const std::string& error) {
    gaveUp_ = true;
    unread_ = false;
    for (auto& [key, value] : pending_)
        memoryOnly_.insert_or_assign(key, std::move(value));
    pending_.clear();
    lastError_.clear();
    log::Error("[PreferenceStore] The preference file ", dir_.string(), "/", kPreferenceFileName,
               " cannot be used (", error, "); progress is not being saved in this run");
    WithdrawNotice(std::string(kNotSavedNotice) + kInUseNotice);
    AddNotice(std::string(kNotSavedNotice) + "the save file cannot be used");
}

bool SqlitePreferenceStore::SaveWaiting(int milliseconds) {
    if (gaveUp_) return true;  // memory only, as told
    if (unread_) {
        // While the records are unread a save in a frame does not wait at all: the game saves
        // several times as it starts. The last save of the run waits as long as it may.
        if (!ReadWhenFree(milliseconds >= kOpenWaitMs ? milliseconds : 0)) {
            if (!gaveUp_) AddNotice(std::string(kNotSavedNotice) + kInUseNotice);
            return gaveUp_;
        }
    }
    if (pending_.empty()) {
        lastError_.clear();
        WithdrawFailures();
        return true;
    }
    if (readOnly_) {
        lastError_ = "the data dir " + dir_.string() +
                     " cannot be written, so changes are kept for this run only";
        AddNotice(std::string(kNotSavedNotice) + kReadOnlyNotice);
        return false;
    }
    StartWaiting(milliseconds);
    if (!WritePending()) {
        failures_.insert(kNotSavedNotice + FailureNotice());
        AddNotice(kNotSavedNotice + FailureNotice());
        return false;
    }
    for (auto& [key, value] : pending_)
        known_.insert_or_assign(key, std::move(value));
    pending_.clear();
    lastError_.clear();
    WithdrawFailures();
    return true;
}

void SqlitePreferenceStore::WithdrawFailures() {
    failures_.insert(std::string(kNotSavedNotice) + kInUseNotice);
    for (const std::string& notice : failures_)
        WithdrawNotice(notice);
    failures_.clear();
}

bool SqlitePreferenceStore::WritePending() {
    // IMMEDIATE takes the write lock at once (waiting for it), so no other writer slips between
    // our reads and our commit.
    if (!Execute("BEGIN IMMEDIATE")) {
        lastError_ = DatabaseError();
        lastCode_ = sqlite3_extended_errcode(db_);
        lastErrno_ = sqlite3_system_errno(db_);
        return false;
    }
    // A key that already holds the very bytes given is left alone: a save that changes nothing
    // writes no page, so its commit syncs nothing (a sync costs a millisecond or more, and a
    // screen that saves as it opens would lose a frame to it).
    Statement upsert(db_,
                     "INSERT OR REPLACE INTO prefs(key, value) SELECT ?1, ?2 WHERE NOT EXISTS "
                     "(SELECT 1 FROM prefs WHERE key = ?1 AND CAST(value AS BLOB) = CAST(?2 AS "
                     "BLOB))");
    bool ok = bool(upsert);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        ok = BindText(upsert.handle, 1, it->first) && BindText(upsert.handle, 2, it->second) &&
             sqlite3_step(upsert.handle) == SQLITE_DONE;
        sqlite3_reset(upsert.handle);
    }
    if (ok) ok = Execute("COMMIT");
    if (!ok) {
        lastError_ = DatabaseError();
        lastCode_ = sqlite3_extended_errcode(db_);
        lastErrno_ = sqlite3_system_errno(db_);
        if (sqlite3_get_autocommit(db_) == 0) Execute("ROLLBACK");
    }
    return ok;
}

bool SqlitePreferenceStore::Execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqlitePreferenceStore::DatabaseError() const {
    return sqlite3_errmsg(db_);
}

}  // namespace eng
