#pragma once
// String keys to string values that outlive the run. The game's services read and write the
// store that Current() names; main opens the SQLite store in the data dir and installs it.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The stored value, or the empty text when the key is missing.
    virtual std::string GetString(std::string_view key) = 0;
    // Sets the value in memory; Save makes it durable.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Makes every value set so far durable before it returns; false when that failed (the
    // values stay in memory and the next Save tries again).
    virtual bool Save() = 0;

    // A store that keeps values for this run only.
    static std::unique_ptr<PreferenceStore> InMemory();

    // The store the game uses; an in-memory one until another is installed.
    static PreferenceStore& Current();
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);
};

}  // namespace eng
