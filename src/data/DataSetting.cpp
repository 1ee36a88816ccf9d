/*
 * Loads the two switches at creation and hands the whole record to the store after each change.
 * The codec at the end turns that record into the JSON object GameSaveData keeps, and checks the
 * object when it is read back.
 */
#include "data/DataSetting.h"

#include "data/GameSaveData.h"
#include "data/RecordJson.h"

void DataSetting::OnCreate() {
    GameSaveData* store = GameSaveData::Instance();
    if (auto stored = store ? store->Load<DataSettingSave>(SaveName) : nullptr) {
        save = *stored;
        return;
    }
    // Reached when nothing was stored or when Load has already set an unreadable text aside, so
    // saving the defaults here comes after the attempt to copy the old text.
    save = DataSettingSave{};
    Save();
}

void DataSetting::SetGameMusic(bool mus) {
    save.music = mus;
    Save();
}

void DataSetting::SetGameSound(bool soun) {
    save.sound = soun;
    Save();
}

void DataSetting::Save() {
    if (GameSaveData* store = GameSaveData::Instance()) store->Save(SaveName, save);
}

nlohmann::ordered_json RecordCodec<DataSetting::DataSettingSave>::ToJson(
    const DataSetting::DataSettingSave& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["music"] = record.music;
    json["sound"] = record.sound;
    return json;
}

bool RecordCodec<DataSetting::DataSettingSave>::FromJson(const nlohmann::ordered_json& json,
                                                         DataSetting::DataSettingSave& record,
                                                         std::string& why) {
    if (!json.is_object()) {
        why = "the settings are not an object";
        return false;
    }
    // Reading stops at the first member that fails, so sound is not looked at after a bad music.
    return RecordJson::ReadBool(json, "music", record.music, why) &&
           RecordJson::ReadBool(json, "sound", record.sound, why);
}
