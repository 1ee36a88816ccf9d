#include "platform/AdSdk.h"

#include "engine/Log.h"
#include "engine/Platform.h"

std::string AdSdk::StoreLink() {
    return std::string("market://details?id=") + KINROW_PACKAGE_ID;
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
    if (!eng::Platform::OpenUrl(link)) eng::log::Warning("Could not open the store page ", link);
}

void AdSdk::SentToBack() {
    activity->moveTaskToBack(true);
}

void AdSdk::ShowInterstitial() {}
