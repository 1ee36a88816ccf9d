#pragma once
// The save store: keeps each saved record as compact JSON text under its key in the preference
// store, and reads it back into a new record.
//
// A stored text the game cannot use (not JSON, too long or deep, a member of the wrong type, a
// value the game cannot play) is never fatal: the error is logged naming the key, the text is
// copied to "<key>.unreadable-<UTC time>.json" in the data dir before anything can overwrite it,
// and Load answers as if nothing were stored, so the owner starts from its first-run record.
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "data/RecordCodec.h"
#include "data/RecordJson.h"
#include "engine/prefs/PreferenceStore.h"

class GameSaveData : public Singleton<GameSaveData> {
  public:
    // Stores `data` as its JSON text under `name`, replacing any earlier value, and makes it
    // durable. False (logged as an error) when the store could not write it; the text then stays
    // in the store's memory and goes out with the next save.
    template <class T>
    bool Save(const std::string& name, const T& data) {
        return StoreText(name, RecordCodec<T>::ToJson(data).dump());
    }

    // A new record read from the text under `name`; empty when nothing (or the empty text) is
    // stored there, or when the stored text is unreadable (then set aside, see above).
    template <class T>
    std::shared_ptr<T> Load(const std::string& name) {
        const std::string text = eng::PreferenceStore::Current().GetString(name);
        if (text.empty()) return nullptr;
        std::string why;
        if (auto json = RecordJson::Parse(text, why)) {
            auto record = std::make_shared<T>();
            if (RecordCodec<T>::FromJson(*json, *record, why)) return record;
        }
        SetAsideUnreadable(name, text, why);
        return nullptr;
    }

  private:
    bool StoreText(const std::string& name, const std::string& text);
    void SetAsideUnreadable(const std::string& name, const std::string& text,
                            const std::string& why);

    // The last failure logged, so a store that keeps failing the same way logs it once.
    std::string lastFailure;
};
