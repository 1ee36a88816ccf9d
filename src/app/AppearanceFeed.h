#pragma once
// Feeds the scene's appearance: the environment's overrides (AppearanceOverrides), and in a
// window the desktop's settings portal, read off the frame thread, with one log line for the look
// at start and one for each change. Nothing of it is stored.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Appearance.h"
#include "engine/AppearanceOverrides.h"

namespace eng::portal {
class PortalSettings;
}

class AppearanceFeed {
  public:
    AppearanceFeed(eng::Appearance& appearance, eng::AppearanceOverrides overrides);
    ~AppearanceFeed();
    AppearanceFeed(const AppearanceFeed&) = delete;
    AppearanceFeed& operator=(const AppearanceFeed&) = delete;

    // The overrides alone (headless runs, which never ask the desktop); the look is logged only
    // when a variable has a say.
    void UseOverridesOnly();
    // Starts reading the desktop's settings portal, unless the overrides decide everything.
    void StartDesktop();
    // Waits at most `budget` for the portal's first reading, so the first frame can already be
    // drawn in the desktop's look; a slower portal's look arrives with a later frame.
    void WaitForDesktop(std::chrono::microseconds budget);

    // The longest the first frame waits for the portal.
    static constexpr std::chrono::microseconds kFirstFrameBudget{4000};

  private:
    void OnReading(const eng::Appearance::Settings& desktop, const std::string& problem,
                   bool change);
    std::string Source(const std::string& problem) const;

    eng::Appearance& appearance_;
    eng::AppearanceOverrides overrides_;
    std::unique_ptr<eng::portal::PortalSettings> portal_;
    std::mutex mutex_;
    eng::Appearance::Settings lastPosted_;
};
