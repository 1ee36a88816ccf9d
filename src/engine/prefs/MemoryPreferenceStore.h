#pragma once
// Preferences held in memory for one run: used by tests, and by the game when the data dir or
// its database cannot be used.
#include <filesystem>
#include <map>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace eng {

class MemoryPreferenceStore : public PreferenceStore {
  public:
    explicit MemoryPreferenceStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    // Nothing to write: the values live as long as the store.
    bool Save() override { return true; }

    Mode StoreMode() const override { return Mode::memoryOnly; }
    const std::string& LastError() const override { return noError_; }
    const std::filesystem::path& Directory() const override { return dir_; }

  private:
    std::filesystem::path dir_;
    std::map<std::string, std::string, std::less<>> values_;
    std::string noError_;
};

}  // namespace eng
