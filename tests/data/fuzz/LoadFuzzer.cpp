// libFuzzer entry for stored texts: each input is stored under the three keys and read back by
// the save store and by each owning service. Nothing may crash; every service ends with a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "data/GameSaveData.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::ConfigureConsoleOnly(eng::log::Level::off), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    for (const char* key : {"DataLevel", "DataStatistics", "DataSettingSave"})
        eng::PreferenceStore::Current().SetString(key, text);
    {
        eng::Scene run;
        if (DataLevels::Instance()->GetLevelList().empty()) std::abort();
        if (DataStats::Instance()->playTimes() < 0) std::abort();
        DataSetting::Instance()->GetGameMusic();
    }
    eng::PreferenceStore::SetCurrent(nullptr);
    return 0;
}
