#include "engine/prefs/PreferenceStore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace eng {

namespace {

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
    return got == std::streamsize(header.size()) && header == kHeader ? FileKind::database
                                                                      : FileKind::notDatabase;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(std::filesystem::path dir) {
    return std::make_unique<MemoryPreferenceStore>(std::move(dir));
}

PreferenceStore& PreferenceStore::Current() {
    return *CurrentSlot();
}

void PreferenceStore::AddNotice(std::string text) {
    if (std::find(notices_.begin(), notices_.end(), text) == notices_.end())
        notices_.push_back(std::move(text));
}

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

    const bool writable = CanWrite(dir) && (kind == FileKind::missing || CanWrite(file));
    if (!writable && kind == FileKind::missing)
        return MemoryOnly(dir, "The data dir " + dir.string() + " cannot be written.",
                          kReadOnlyNotice);

    std::string error;
    auto store = SqlitePreferenceStore::Open(file, !writable, error);
    if (!store)
        return MemoryOnly(dir,
                          "The preference file " + file.string() + " cannot be used (" + error +
                              "); it is left as it is.",
                          "the save file cannot be used");
    if (store->StoreMode() == Mode::readOnly) {
        store->AddNotice(std::string(kNotSavedNotice) + kReadOnlyNotice);
        return {std::move(store), Mode::readOnly,
                "The data dir " + dir.string() +
                    " cannot be written: saved progress is shown, but changes are kept for this "
                    "run only."};
    }
    return {std::move(store), Mode::persistent, {}};
}

}  // namespace eng
