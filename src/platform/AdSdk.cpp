#include "platform/AdSdk.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PlayerNotices.h"
#include "engine/Scene.h"

std::string AdSdk::StoreLink() {
    return std::string("market://details?id=") + KINROW_PACKAGE_ID;
}

std::string AdSdk::SoftwareCentreLink() {
    return std::string("appstream://") + KINROW_PACKAGE_ID;
}

void AdSdk::OnCreate() {
    activity = DesktopActivity::Current();
    InitAnalytics();
}

void AdSdk::InitAnalytics() {
    analyticsClass = std::make_unique<AnalyticsAgent>();
    analyticsClass->init(*activity);
    analyticsClass->setDebugMode(true);
    onlineConf = std::make_unique<OnlineConfigAgent>();
    onlineConf->updateOnlineConfig(*activity);
    onlineConf->setDebugMode(true);
}

std::string AdSdk::GetOnlineParam(const std::string& key) {
    return onlineConf ? onlineConf->getConfigParams(*activity, key) : std::string{};
}

void AdSdk::OnResume() {
    if (analyticsClass) analyticsClass->onResume(*activity);
}

void AdSdk::OnPause() {
    if (analyticsClass) analyticsClass->onPause(*activity);
}

void AdSdk::ShowBanner() {
    eng::log::Info("ad_opts = ", GetOnlineParam("ad_opts"));
}

void AdSdk::ShowRate() {
    const std::string link = StoreLink();
    const std::string centre = SoftwareCentreLink();
    // The answer may come after the scene has gone: the channel it posts to is shared.
    std::shared_ptr<eng::PlayerNotices> notices = GetScene().Notices();
    // The store link first, as on a phone; a desktop seldom has a handler for it, and then its
    // software centre shows the game's page. The answer comes later, from the opener's thread.
    eng::Platform::OpenFirstUrl(
        {link, centre}, [link, centre, notices](const std::string& taken, const std::string& why) {
            if (taken == link) {
                eng::log::Info("Opened the store page ", link);
            } else if (taken == centre) {
                eng::log::Info("No handler took ", link, "; opened the software centre's page ",
                               centre);
            } else {
                eng::log::Warning("Could not open the store page ", link, " nor ", centre, " (",
                                  why, ")");
                // The rating prompt has closed; the player would otherwise be left wondering.
                notices->Post(kStorePageNotice);
            }
        });
}

void AdSdk::SentToBack() {
    activity->moveTaskToBack(true);
}

void AdSdk::ShowInterstitial() {}
