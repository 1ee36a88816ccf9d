#pragma once
// Play statistics: rounds started, a wins counter and whether the player has rated the game,
// kept in the save store under "DataStatistics" and saved at once after every change.
#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "data/RecordCodec.h"
#include "rules/DataLevel.h"

class DataStats : public Singleton<DataStats> {
    // The saved statistics; the parameterless construction is the first-run record.
    struct DataStatisticsSave {
        bool isRated = false;
        std::int32_t playTimes = 0;
        std::int32_t winTimes = 0;
    };
    friend struct RecordCodec<DataStatisticsSave>;

  public:
    inline static const std::string keyData = "DataStatistics";

    // Counts one more round started and saves (the level is not looked at).
    void StartGame(const DataLevel& level);
    // Remembers that the player has rated the game, and saves.
    void SetRated();

    std::int32_t playTimes() const { return dataSave.playTimes; }
    bool isRated() const { return dataSave.isRated; }
    // Read only: no operation raises it.
    std::int32_t winTimes() const { return dataSave.winTimes; }

  protected:
    void OnCreate() override;

  private:
    void SetPlayTimes(std::int32_t value);
    void Save();

    DataStatisticsSave dataSave;
};

template <>
struct RecordCodec<DataStats::DataStatisticsSave> {
    static nlohmann::ordered_json ToJson(const DataStats::DataStatisticsSave& record);
    // Also refuses a negative playTimes or winTimes.
    static bool FromJson(const nlohmann::ordered_json& json, DataStats::DataStatisticsSave& record,
                         std::string& why);
};
