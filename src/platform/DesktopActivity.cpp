#include "platform/DesktopActivity.h"

#include "engine/Platform.h"

namespace {
std::filesystem::path& ConfiguredDataDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::shared_ptr<DesktopActivity> DesktopActivity::Current() {
    return std::make_shared<DesktopActivity>(ConfiguredDataDir());
}

void DesktopActivity::Configure(std::filesystem::path dataDir) {
    ConfiguredDataDir() = std::move(dataDir);
}

bool DesktopActivity::moveTaskToBack(bool /*nonRoot*/) {
    // A desktop window has no task stack: the whole game goes to the background.
    eng::Platform::MoveToBackground();
    return true;
}
