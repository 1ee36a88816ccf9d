#include "data/GameSaveData.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace {

// "20250131T235959.123Z": sortable, and safe in a file name on every system.
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}

// A path for the copy that names no existing file: a counter follows the time when needed.
std::filesystem::path FreeCopyPath(const std::filesystem::path& dir, const std::string& key) {
    const std::string stem = key + ".unreadable-" + UtcTimestamp();
    std::filesystem::path path = dir / (stem + ".json");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / (stem + "-" + std::to_string(n) + ".json");
    return path;
}

// Writes the copy completely or not at all (a partial copy is removed); false on failure.
bool WriteCopy(const std::filesystem::path& path, const std::string& text) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out && out.write(text.data(), std::streamsize(text.size())) && out.flush()) return true;
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

}  // namespace

bool GameSaveData::StoreText(const std::string& name, const std::string& text) {
    eng::PreferenceStore& store = eng::PreferenceStore::Current();
    store.SetString(name, text);
    if (store.Save()) {
        lastFailure.clear();
        return true;
    }
    const std::string failure = store.LastError();
    if (failure != lastFailure)
        eng::log::Error("[GameSaveData] Could not save \"", name, "\": ", failure,
                        "; the record is kept in memory and the next save tries again");
    lastFailure = failure;
    return false;
}

void GameSaveData::SetAsideUnreadable(const std::string& name, const std::string& text,
                                      const std::string& why) {
    const std::filesystem::path& dir = eng::PreferenceStore::Current().Directory();
    std::string kept = "no data dir to keep a copy in";
    if (!dir.empty()) {
        const std::filesystem::path copy = FreeCopyPath(dir, name);
        kept = WriteCopy(copy, text) ? "kept a copy in " + copy.string()
                                     : "could not keep a copy in " + copy.string();
    }
    eng::log::Error("[GameSaveData] The stored record \"", name, "\" is unreadable (", why, "); ",
                    kept, "; starting from the first-run record");
}
