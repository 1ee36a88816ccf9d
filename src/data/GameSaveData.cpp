/*
 * Puts record texts into the preference store and deals with those that cannot be read back. The
 * templates in the header do the JSON work and end here: Save in StoreText, a failed Load in
 * SetAsideUnreadable. The copy has to be settled before Load returns, because an owner that gets
 * nothing back saves its first-run record under the same key straight away.
 */
#include "data/GameSaveData.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace {

// "20250131T235959.123Z": sortable, and safe in a file name on every system.
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below one second: 1738367999123 ms gives 123.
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
    // A first copy of DataLevel might be named "DataLevel.unreadable-20250131T235959.123Z.json";
    // if that exists, "-2" goes before the extension, then "-3", until a name is free.
    const std::string stem = key + ".unreadable-" + UtcTimestamp();
    std::filesystem::path path = dir / (stem + ".json");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / (stem + "-" + std::to_string(n) + ".json");
    return path;
}

}  // namespace

bool GameSaveData::StoreText(const std::string& name, const std::string& text) {
    eng::PreferenceStore& store = eng::PreferenceStore::Current();
    // The text enters the store's memory before the write is tried, which is why a failed write
    // still leaves it there for the next save.
    store.SetString(name, text);
    if (store.Save()) {
        // Every value kept from a failed save went out with this one.
        unsaved.clear();
        return true;
    }
    // The insert succeeds only for a name not yet in the set, so repeated failures of one record
    // log a single error until a successful save empties the set.
    if (unsaved.insert(name).second)
        eng::log::Error("[GameSaveData] Could not save \"", name, "\": ", store.LastError(),
                        "; the record is kept in memory and the next save tries again");
    return false;
}

void GameSaveData::SetAsideUnreadable(const std::string& name, const std::string& text,
                                      const std::string& why) {
    eng::PreferenceStore& store = eng::PreferenceStore::Current();
    // An empty directory means there is nowhere to write: copied stays false and the log line says
    // so.
    const std::filesystem::path& dir = store.Directory();
    std::string kept = "no data dir to keep a copy in";
    std::string copyError;
    bool copied = false;
    if (!dir.empty()) {
        const std::filesystem::path copy = FreeCopyPath(dir, name);
        copied = eng::SafeFile::WriteWhole(copy, text, copyError);
        kept = copied ? "kept a copy in " + copy.string()
                      : "could not keep a copy in " + copy.string();
    }
    eng::log::Error("[GameSaveData] The stored record \"", name, "\" is unreadable (", why, "); ",
                    kept, "; starting from the first-run record");
    // Only a store that writes must be stopped from replacing the only copy of the text.
    if (!copied && store.StoreMode() == eng::PreferenceStore::Mode::persistent) {
        // From here on, saves under this name must stay off the disk, or the owner's first-run
        // record would replace the text that could not be copied.
        store.KeepInMemory(name);
        eng::log::Warning("[GameSaveData] The stored record \"", name,
                          "\" is left as it is until a copy of it can be kept",
                          copyError.empty() ? "" : " (" + copyError + ")",
                          "; its changes are kept in memory for this run only");
        store.AddNotice(std::string(eng::kNotSavedNotice) + kKeptNotice);
    } else if (copied) {
        store.AddNotice(kSetAsideNotice);
    }
}
