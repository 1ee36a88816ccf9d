#pragma once
// String keys to string values that outlive the run. The game's services read and write the
// store that Current() names; main opens the SQLite store in the data dir and installs it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PreferenceStore {
  public:
    // How much of what the game sets outlives the run.
    enum class Mode {
        persistent,  // every Save is durable on disk
        readOnly,    // stored values are read; changes stay in memory for this run
        memoryOnly,  // nothing is read from or written to disk
    };

    // What OpenInDataDir gives: always a usable store; `message` explains any fallback.
    struct OpenResult {
        std::unique_ptr<PreferenceStore> store;
        Mode mode = Mode::memoryOnly;
        std::string message;
    };

    virtual ~PreferenceStore() = default;

    // The stored value, or the empty text when the key is missing.
    virtual std::string GetString(std::string_view key) = 0;
    // Why the value GetString last gave for `key` is not a stored text (the database holds it
    // as something else, such as a BLOB); empty when it is a text.
    virtual std::string NotText(std::string_view key) const {
        (void)key;
        return {};
    }
    // Sets the value in memory; Save makes it durable.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Makes every value set so far durable before it returns; false when that failed (the
    // values stay in memory and the next Save tries again). LastError tells why.
    virtual bool Save() = 0;
    // As Save, for the end of the run: there is no later save to retry, so it may wait longer
    // for another process that holds the storage.
    virtual bool SaveBeforeExit() { return Save(); }

    virtual Mode StoreMode() const = 0;
    // Why the last Save failed; empty after a successful one.
    virtual const std::string& LastError() const = 0;
    // The data dir the store belongs to (where unreadable records are set aside); empty when the
    // store belongs to no directory.
    virtual const std::filesystem::path& Directory() const = 0;

    // From now on, for the rest of the run, nothing is written under `key`: what is stored there
    // stays as it is, and values set for it live in memory only. For a stored record that must
    // not be overwritten (it could not be copied aside). A store that writes nothing ignores it.
    virtual void KeepInMemory(std::string_view key) { (void)key; }

    // How a record the game set while the stored one could not be read (another program held
    // the database) is joined with it once it can: given the stored text, the first text set
    // in this run and the latest, the text to store. Empty when they cannot be joined; the
    // stored text is then left as it is and this run's changes stay in memory.
    using Merge = std::function<std::optional<std::string>(
        std::string_view stored, std::string_view first, std::string_view latest)>;
    virtual void SetMerge(Merge merge) { (void)merge; }
    // Whether something waits for the database to be free again: its records not read yet, or
    // a save it refused for another program's lock.
    virtual bool NeedsRetry() const { return false; }
    // Tries that again without waiting: reads the records and saves what is pending as soon as
    // the database lets it. True when it is all done. For the frame loop, now and then.
    virtual bool Retry() { return false; }

    // Records what the player must be told about saving (why progress is not being saved); the
    // game shows each notice once in its window. A text already recorded and not withdrawn is
    // not added again.
    void AddNotice(std::string text);
    // Every notice so far, oldest first.
    const std::vector<std::string>& Notices() const { return notices_; }
    // The notice no longer holds (saving works again): a banner showing it goes away. Recorded
    // again later, it is shown again.
    void WithdrawNotice(const std::string& text);
    bool IsWithdrawn(std::size_t index) const {
        return index < withdrawn_.size() && withdrawn_[index];
    }

    // A store that keeps values for this run only; `dir` is the data dir it stands in for.
    static std::unique_ptr<PreferenceStore> InMemory(std::filesystem::path dir = {});

    // Opens "prefs.sqlite3" in `dir`, creating both when missing. Never fails: a dir that cannot
    // be written gives a read-only store, an unusable dir or file an in-memory one (the file is
    // left exactly as it was), each with a message for the log and a notice for the player.
    static OpenResult OpenInDataDir(const std::filesystem::path& dir);

    // The store the game uses; an in-memory one until another is installed.
    static PreferenceStore& Current();
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);

  private:
    std::vector<std::string> notices_;
    std::vector<bool> withdrawn_;  // beside notices_
};

// How every notice about saving begins, and the reason a store that cannot write gives.
inline constexpr const char* kNotSavedNotice = "Progress is not being saved: ";
inline constexpr const char* kReadOnlyNotice = "the data dir is read-only";
inline constexpr const char* kInUseNotice = "another program is using the save file";

// The name of the database file in the data dir.
inline constexpr const char* kPreferenceFileName = "prefs.sqlite3";

}  // namespace eng
