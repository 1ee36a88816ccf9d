#pragma once
// The save store: keeps each saved record as compact JSON text under its key in the preference
// store, and reads it back into a new record.
//
// A stored text the game cannot use (not JSON, too long or deep, a member of the wrong type, a
// value the game cannot play) is never fatal: the error is logged naming the key, the text is
// copied to "<key>.unreadable-<UTC time>.json" in the data dir before anything can overwrite it,
// and Load answers as if nothing were stored, so the owner starts from its first-run record.
// Until the copy is safely on disk (written, synced, renamed into place) the stored text is never
// overwritten: when the copy cannot be made, the key is kept in memory for the rest of the run.
// Either way the player is told (a notice of the preference store).
#include <memory>
#include <set>
#include <string>

#include "core/Singleton.h"
#include "data/RecordCodec.h"
#include "data/RecordJson.h"
#include "engine/prefs/PreferenceStore.h"

class GameSaveData : public Singleton<GameSaveData> {
  public:
    // Stores `data` as its JSON text under `name`, replacing any earlier value, and makes it
    // durable. False when the store could not write it; the text then stays in the store's memory
    // and goes out with the next save. A failure is logged as an error once for each record, until
    // a save succeeds again.
    template <class T>
    bool Save(const std::string& name, const T& data) {
        return StoreText(name, RecordCodec<T>::ToJson(data).dump());
    }

    // A new record read from the text under `name`; empty when nothing (or the empty text) is
    // stored there, or when the stored text is unreadable (then set aside, see above).
    template <class T>
    std::shared_ptr<T> Load(const std::string& name) {
        return Load<T>(name, [](const T&, std::string&) { return true; });
    }
    // The same, and then `usable(record, why)` tells whether the owner can use the record read;
    // one it refuses (false, with `why` set) is unreadable like a text that does not parse.
    template <class T, class Check>
    std::shared_ptr<T> Load(const std::string& name, Check usable) {
        eng::PreferenceStore& store = eng::PreferenceStore::Current();
        const std::string text = store.GetString(name);
        if (text.empty()) return nullptr;
        std::string why = store.NotText(name);
        if (!why.empty()) {
            SetAsideUnreadable(name, text, why);
            return nullptr;
        }
        if (auto json = RecordJson::Parse(text, why)) {
            auto record = std::make_shared<T>();
            if (RecordCodec<T>::FromJson(*json, *record, why) && usable(*record, why))
                return record;
        }
        SetAsideUnreadable(name, text, why);
        return nullptr;
    }

    // What the player is told when an unreadable record was copied aside, or could not be.
    static constexpr const char* kSetAsideNotice =
        "A saved record could not be read: it starts afresh, and a copy is kept";
    static constexpr const char* kKeptNotice = "a saved record could not be read or copied aside";

  private:
    bool StoreText(const std::string& name, const std::string& text);
    void SetAsideUnreadable(const std::string& name, const std::string& text,
                            const std::string& why);

    // Records whose last save failed (and was logged), until a save succeeds again.
    std::set<std::string> unsaved;
};
