#pragma once
// The player's two sound switches (background music, sound effects), kept in the save store
// under "DataSettingSave" and saved at once whenever one changes; and the practice games'
// switch for the computer's view of the board, kept apart under "DataPracticeSave" (written
// only once the player has used it, so a first run stores exactly what it always has).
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

    // The practice helpers' settings; the parameterless construction is their default.
    struct DataPracticeSave {
        bool computerView = false;
    };

    inline static const std::string SaveName = "DataSettingSave";
    inline static const std::string PracticeSaveName = "DataPracticeSave";

    bool GetGameMusic() const { return save.music; }
    bool GetGameSound() const { return save.sound; }
    // Sets the switch and saves the settings.
    void SetGameMusic(bool mus);
    void SetGameSound(bool soun);
    // Whether practice games against the computer draw its evaluation of the empty cells.
    bool GetComputerView() const { return practice.computerView; }
    // Sets the switch and saves the practice settings.
    void SetComputerView(bool shown);

  protected:
    void OnCreate() override;

  private:
    void Save();

    DataSettingSave save;
    DataPracticeSave practice;
};

template <>
struct RecordCodec<DataSetting::DataPracticeSave> {
    static nlohmann::ordered_json ToJson(const DataSetting::DataPracticeSave& record);
    static bool FromJson(const nlohmann::ordered_json& json, DataSetting::DataPracticeSave& record,
                         std::string& why);
};

template <>
struct RecordCodec<DataSetting::DataSettingSave> {
    static nlohmann::ordered_json ToJson(const DataSetting::DataSettingSave& record);
    static bool FromJson(const nlohmann::ordered_json& json, DataSetting::DataSettingSave& record,
                         std::string& why);
};
