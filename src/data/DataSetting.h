#pragma once
// The player's two sound switches (background music, sound effects), kept in the save store
// under "DataSettingSave" and saved at once whenever one changes. They are the game's only
// settings: nothing else the player switches is stored.
#include <string>

#include "core/Singleton.h"
#include "data/RecordCodec.h"

class DataSetting : public Singleton<DataSetting> {
  public:
    // The saved settings; the parameterless construction is the first-run record.
    struct DataSettingSave {
        bool music = true;
        bool sound = true;
    };

    inline static const std::string SaveName = "DataSettingSave";

    bool GetGameMusic() const { return save.music; }
    bool GetGameSound() const { return save.sound; }
    // Sets the switch and saves the settings.
    void SetGameMusic(bool mus);
    void SetGameSound(bool soun);

  protected:
    void OnCreate() override;

  private:
    void Save();

    DataSettingSave save;
};

template <>
struct RecordCodec<DataSetting::DataSettingSave> {
    static nlohmann::ordered_json ToJson(const DataSetting::DataSettingSave& record);
    static bool FromJson(const nlohmann::ordered_json& json, DataSetting::DataSettingSave& record,
                         std::string& why);
};
