#pragma once
// The one place where the game talks to the system around it: it starts the analytics agents,
// reports pauses and resumes, reads online parameters, opens the store page and sends the game
// to the background. On the desktop the agents are local services (see AnalyticsAgent,
// OnlineConfigAgent) and the activity is the game's window (DesktopActivity).
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/AnalyticsAgent.h"
#include "platform/DesktopActivity.h"
#include "platform/OnlineConfigAgent.h"

// What the player reads when neither the store link nor the software centre's could be opened.
inline constexpr const char* kStorePageNotice =
    "The store page could not be opened: no program here opens store links";

class AdSdk : public Singleton<AdSdk> {
  public:
    // "market://details?id=" and the package identifier the game was built with.
    static std::string StoreLink();
    // "appstream://" and the package identifier: the game's page in the desktop's software
    // centre, opened when no handler takes the store link.
    static std::string SoftwareCentreLink();

    // The online parameter's value as the configuration agent holds it (may be empty).
    std::string GetOnlineParam(const std::string& key);
    // Analytics notice that the application came back.
    void OnResume();
    // Analytics notice that the application went to the background.
    void OnPause();
    // Shows no banner; logs the online parameter "ad_opts".
    void ShowBanner();
    // Opens the store page with the system's link opener, or the software centre's page when no
    // handler takes the store link; returns at once, the outcome is logged. When neither opens,
    // the player is told so (kStorePageNotice, through the scene's notices).
    void ShowRate();
    // Moves the game to the background; it is not ended.
    void SentToBack();
    // Shows nothing.
    void ShowInterstitial();

    // The local analytics agent, for tests and automation; null until started.
    const AnalyticsAgent* Analytics() const { return analyticsClass.get(); }

  protected:
    void OnCreate() override;

  private:
    void InitAnalytics();

    std::shared_ptr<DesktopActivity> activity;
    std::unique_ptr<AnalyticsAgent> analyticsClass;
    std::unique_ptr<OnlineConfigAgent> onlineConf;
};
