/*
 * Picks the data dir from the request or the environment without touching the disk, and separately
 * makes sure that a dir exists.
 */
#include "app/DataDir.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// An unset variable and an empty one both come back as empty text, so Resolve skips them alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

fs::path DataDir::Resolve(const std::string& requested, std::string* error) {
    if (!requested.empty()) return fs::path(requested);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kinrow";
    const std::string home = Env("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "kinrow";
    if (error) *error = "neither XDG_DATA_HOME nor HOME is set; name a data dir with --data-dir";
    return {};
}

bool DataDir::Ensure(const fs::path& dir, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    if (fs::exists(dir, ec)) {
        if (error) *error = "'" + dir.string() + "' exists and is not a directory";
        return false;
    }
    fs::create_directories(dir, ec);
    // The result is judged by looking at the disk again, because create_directories also returns
    // false when the dir is already there.
    if (ec || !fs::is_directory(dir)) {
        if (error) *error = "cannot create '" + dir.string() + "': " + ec.message();
        return false;
    }
    return true;
}
