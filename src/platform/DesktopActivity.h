#pragma once
// The desktop stand-in for the application's activity: the one window of the game and the data
// dir it runs in. The service bridge passes it to the local agents as the Android side would
// pass its activity, and moving its task to the back minimises the window.
#include <filesystem>
#include <memory>

class DesktopActivity {
  public:
    explicit DesktopActivity(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

    // The activity of this run, made from the data dir set by Configure (none: empty path).
    static std::shared_ptr<DesktopActivity> Current();
    // Names the data dir of the run; main calls it before the scene is built.
    static void Configure(std::filesystem::path dataDir);

    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Sends the game to the background (the window is minimised); it keeps running. Always true.
    bool moveTaskToBack(bool nonRoot);

  private:
    std::filesystem::path dataDir_;
};
