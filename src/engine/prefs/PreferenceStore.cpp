/*
 * Chooses the store that holds the game's preferences and owns the current one. OpenInDataDir
 * makes the dir, inspects the file, tests write access and only then lets SQLite open it; where a
 * step fails, the caller gets a store in memory, with a notice and a message that say why.
 * SetCurrent fills the slot that Current reads. Notices stay in their store and are marked, not
 * erased, when withdrawn.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace eng {

namespace {

// The slot starts with a store in memory and SetCurrent puts one there in place of null, so
// Current can dereference it without a check.
std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current = PreferenceStore::InMemory();
    return current;
}

constexpr const char* kNotSaved = " Progress is not being saved in this run.";

PreferenceStore::OpenResult MemoryOnly(const std::filesystem::path& dir, std::string message,
                                       const char* notice) {
    auto store = PreferenceStore::InMemory(dir);
    store->AddNotice(std::string(kNotSavedNotice) + notice);
    return {std::move(store), PreferenceStore::Mode::memoryOnly, std::move(message) + kNotSaved};
}

bool CanWrite(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

enum class FileKind { missing, database, notDatabase, unreadable };

// Looks at the file's header without SQLite, so a file that is not a database is never handed
// to it (and so never touched).
FileKind Inspect(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // Tested before ec, since a missing file may set ec too. The status call follows links, so a
    // dangling link counts as missing.
    if (status.type() == std::filesystem::file_type::not_found) return FileKind::missing;
    if (ec) return FileKind::unreadable;
    if (status.type() != std::filesystem::file_type::regular) return FileKind::notDatabase;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileKind::unreadable;
    static constexpr std::array<char, 16> kHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                     'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::array<char, 16> header{};
    in.read(header.data(), std::streamsize(header.size()));
    const auto got = in.gcount();
    // SQLite treats an empty file as an empty database.
    if (got == 0) return FileKind::database;
    // A file of 1 to 15 bytes fails on its length alone.
    return got == std::streamsize(header.size()) && header == kHeader ? FileKind::database
                                                                      : FileKind::notDatabase;
}

struct FileId {
    dev_t device;
    ino_t inode;
};

// Creates `file` empty (SQLite takes an empty file for an empty database); its identity, or
// nothing when it could not be made (it is then left to SQLite).
std::optional<FileId> MakeEmpty(const std::filesystem::path& file) {
    // O_EXCL makes the call fail if anything already has the name, a link included, so a file that
    // another program made since Inspect is not taken for the game's own.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// lstat looks at the name itself, so a link put there, even one to the same file, does not match.
// Device and inode are compared together, as an inode number is unique only within its device.
bool IsFile(const std::filesystem::path& file, const FileId& id) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == id.device &&
           info.st_ino == id.inode;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(std::filesystem::path dir) {
    return std::make_unique<MemoryPreferenceStore>(std::move(dir));
}

PreferenceStore& PreferenceStore::Current() {
    return *CurrentSlot();
}

// The two vectors grow in step, one flag per text. A text still standing is not added twice, but
// one that was withdrawn can be added again as a new entry.
void PreferenceStore::AddNotice(std::string text) {
    for (std::size_t i = 0; i < notices_.size(); ++i)
        if (notices_[i] == text && !withdrawn_[i]) return;
    notices_.push_back(std::move(text));
    withdrawn_.push_back(false);
}

void PreferenceStore::WithdrawNotice(const std::string& text) {
    for (std::size_t i = 0; i < notices_.size(); ++i)
        if (notices_[i] == text) withdrawn_[i] = true;
}

// Replacing the store destroys the old one, so references obtained from Current before must not be
// used after.
void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    CurrentSlot() = store ? std::move(store) : InMemory();
}

PreferenceStore::OpenResult PreferenceStore::OpenInDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        return MemoryOnly({},
                          "Cannot create the data dir " + dir.string() + ": " +
                              (ec ? ec.message() : "it is not a directory") + ".",
                          "the data dir cannot be created");

    const std::filesystem::path file = dir / kPreferenceFileName;
    const FileKind kind = Inspect(file);
    if (kind == FileKind::notDatabase)
        return MemoryOnly(
            dir,
            "The preference file " + file.string() + " is not a database; it is left as it is.",
            "the save file is not a database");
    if (kind == FileKind::unreadable)
        return MemoryOnly(dir, "The preference file " + file.string() + " cannot be read.",
                          "the save file cannot be read");

    // SQLite keeps its journal beside the database, so the dir must be writable even when the file
    // is. A read-only file in a writable dir is opened read-only; a missing file needs only the
    // dir.
    const bool writable = CanWrite(dir) && (kind == FileKind::missing || CanWrite(file));
    if (!writable && kind == FileKind::missing)
        return MemoryOnly(dir, "The data dir " + dir.string() + " cannot be written.",
                          kReadOnlyNotice);

    // A file the game makes itself is known by its identity, so that only that one is removed
    // when it cannot be made into a database.
    const std::optional<FileId> made =
        kind == FileKind::missing && writable ? MakeEmpty(file) : std::nullopt;
    std::string error, notice;
    auto store = SqlitePreferenceStore::Open(file, !writable, error, &notice);
    if (!store) {
        // The checks run left to right: unlink is reached only for a file made above that the path
        // still names.
        const bool removed = made && IsFile(file, *made) && ::unlink(file.c_str()) == 0;
        return MemoryOnly(dir,
                          "The preference file " + file.string() + " cannot be used (" + error +
                              (removed ? "); the file the game made for it is removed."
                                       : "); it is left as it is."),
                          notice.c_str());
    }
    // Asked before the mode, so a store that waits for the lock is reported as persistent whatever
    // StoreMode returns.
    if (store->WaitingForDatabase()) {
        store->AddNotice(std::string(kNotSavedNotice) + kInUseNotice);
        return {std::move(store), Mode::persistent,
                "The preference file " + file.string() +
                    " is held by another program: the game goes on with its records unread, "
                    "and reads them and saves what changed as soon as it is free."};
    }
    if (store->StoreMode() == Mode::readOnly) {
        store->AddNotice(std::string(kNotSavedNotice) + kReadOnlyNotice);
        return {std::move(store), Mode::readOnly,
                "The data dir " + dir.string() +
                    " cannot be written: saved progress is shown, but changes are kept for this "
                    "run only."};
    }
    // An empty message means there is nothing to tell.
    return {std::move(store), Mode::persistent, {}};
}

}  // namespace eng
