/*
 * Turns each agent call into a counter increment and a log line; calls are counted even when
 * repeated, and the activity is read only for its data dir at start.
 */
#include "platform/AnalyticsAgent.h"

#include "engine/Log.h"
#include "platform/DesktopActivity.h"

void AnalyticsAgent::init(const DesktopActivity& activity) {
    ++counts_.starts;
    eng::log::Info("[Analytics] agent started for ", activity.DataDir().string());
}

void AnalyticsAgent::setDebugMode(bool on) {
    ++counts_.debugSwitches;
    eng::log::Info("[Analytics] debug mode ", on);
}

void AnalyticsAgent::onPause(const DesktopActivity&) {
    ++counts_.pauses;
    eng::log::Info("[Analytics] pause notice");
}

void AnalyticsAgent::onResume(const DesktopActivity&) {
    ++counts_.resumes;
    eng::log::Info("[Analytics] resume notice");
}
