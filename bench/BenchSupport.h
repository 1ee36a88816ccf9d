#pragma once
// Shared set-up of the benchmark programs: a scene with the controller and a level, positions
// reached by seeded play, and the two log set-ups measured (info into the rotating file sink, as
// the game runs by default, and info off).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContrl.h"
#include "data/DataLevels.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "rules/DataBoard.h"

namespace bench {

// A directory for the log file of this run, removed when the program ends.
inline const std::filesystem::path& LogDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kinrow-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(LogDir(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Info lines into the rotating file sink, or info off; nothing on the console either way.
inline void ConfigureLog(bool infoToFile) {
    if (infoToFile)
        eng::log::Configure(LogDir(), eng::log::Level::info, eng::log::Level::off);
    else
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
}

inline const char* LogLabel(bool infoToFile) {
    return infoToFile ? "log:info-file" : "log:off";
}

// A run of the game without a screen: a scene, its controller and a present level.
struct Game {
    explicit Game(std::shared_ptr<DataLevel> level) : level(std::move(level)) {
        eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
        ctrl.StartFightGame(this->level);
        board.StartGame();
    }
    eng::Scene scene;
    GameContrl& ctrl = scene.CreateNode("GameContrl").AddComponent<GameContrl>();
    std::shared_ptr<DataLevel> level;
    DataBoard& board = *DataBoard::Instance();
};

inline std::shared_ptr<DataLevel> BuiltInLevel(int id) {
    return std::make_shared<DataLevel>(*DataLevels::BuiltInLevels()[std::size_t(id - 1)]);
}

// Median of per-iteration times, in microseconds.
inline double MedianMicros(std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    auto middle = samples.begin() + long(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

}  // namespace bench
