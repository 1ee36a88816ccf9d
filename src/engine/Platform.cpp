#include "engine/Platform.h"

namespace eng {
namespace {
struct State {
    Platform::Hooks hooks;
    int backgroundRequests = 0;
    std::string lastUrl;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void Platform::SetHooks(Hooks hooks) {
    S().hooks = std::move(hooks);
}

void Platform::MoveToBackground() {
    ++S().backgroundRequests;
    if (S().hooks.moveToBackground) S().hooks.moveToBackground();
}

bool Platform::OpenUrl(const std::string& url) {
    S().lastUrl = url;
    return S().hooks.openUrl ? S().hooks.openUrl(url) : false;
}

int Platform::BackgroundRequests() {
    return S().backgroundRequests;
}
const std::string& Platform::LastOpenedUrl() {
    return S().lastUrl;
}
void Platform::ResetCounters() {
    S().backgroundRequests = 0;
    S().lastUrl.clear();
}

}  // namespace eng
