/*
 * Keeps the play statistics in memory and passes the full record to the save store after every
 * change. Creation either takes over the stored record or starts from zero counts and saves that.
 * The codec below writes the three members and, on reading, refuses values the counters could
 * never reach by counting, which makes Load treat the text as unreadable.
 */
#include "data/DataStats.h"

#include <limits>

#include "data/GameSaveData.h"
#include "data/RecordJson.h"

void DataStats::OnCreate() {
    GameSaveData* store = GameSaveData::Instance();
    if (auto stored = store ? store->Load<DataStatisticsSave>(keyData) : nullptr) {
        dataSave = *stored;
        return;
    }
    dataSave = DataStatisticsSave{};
    Save();
}

// Both branches save, so even at the limit a record left in memory by an earlier failed save gets
// another attempt.
void DataStats::StartGame(const DataLevel&) {
    // A count read back at its largest value stays there rather than overflowing.
    if (dataSave.playTimes < std::numeric_limits<std::int32_t>::max())
        SetPlayTimes(dataSave.playTimes + 1);
    else
        Save();
}

void DataStats::SetRated() {
    dataSave.isRated = true;
    Save();
}

void DataStats::SetPlayTimes(std::int32_t value) {
    dataSave.playTimes = value;
    Save();
}

void DataStats::Save() {
    if (GameSaveData* store = GameSaveData::Instance()) store->Save(keyData, dataSave);
}

nlohmann::ordered_json RecordCodec<DataStats::DataStatisticsSave>::ToJson(
    const DataStats::DataStatisticsSave& record) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["isRated"] = record.isRated;
    json["playTimes"] = record.playTimes;
    json["winTimes"] = record.winTimes;
    return json;
}

bool RecordCodec<DataStats::DataStatisticsSave>::FromJson(const nlohmann::ordered_json& json,
                                                          DataStats::DataStatisticsSave& record,
                                                          std::string& why) {
    if (!json.is_object()) {
        why = "the statistics are not an object";
        return false;
    }
    if (!RecordJson::ReadBool(json, "isRated", record.isRated, why) ||
        !RecordJson::ReadInt(json, "playTimes", record.playTimes, why) ||
        !RecordJson::ReadInt(json, "winTimes", record.winTimes, why))
        return false;
    // The type check alone would let -1 through. When both counts are negative, why names
    // playTimes, as it is tested first.
    if (record.playTimes < 0 || record.winTimes < 0) {
        why = std::string(record.playTimes < 0 ? "playTimes" : "winTimes") + " is below 0";
        return false;
    }
    return true;
}
