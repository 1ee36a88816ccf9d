#include "engine/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace eng {
namespace {
// The steady clock when this program's code first ran: a fallback for the kernel's start time.
const auto gLoadedAt = std::chrono::steady_clock::now();
}  // namespace

double ProcessClock::MillisecondsSinceStart() {
    // The kernel's start time of this process (in clock ticks since boot) against the boot
    // clock now.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    timespec boot{};
    if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        // Field 22 of the whole line is the 20th after the command name.
        for (int i = 0; i < 20 && fields >> field; ++i) {
        }
        const long ticks = sysconf(_SC_CLK_TCK);
        if (fields && ticks > 0) {
            const double started = std::stod(field) / double(ticks);
            const double elapsed = double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9 - started;
            if (elapsed >= 0.0 && elapsed < 3600.0) return elapsed * 1000.0;
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gLoadedAt)
        .count();
}

}  // namespace eng
