#include "engine/backend/sdl/PagePrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace eng::sdl {
namespace {
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14 and later
#endif
// Below this the first frame faults its pages in for less than starting a thread costs.
constexpr std::size_t kLeastBytes = 4u << 20;
// Taken from the end in steps of this size: drawing goes from the top, so the two meet once, and
// a small step holds the process's memory map only briefly, so the drawing thread's own
// allocations are not held up behind it.
constexpr std::size_t kStepBytes = 256u << 10;
}  // namespace

void PagePrefault::Start(void* memory, std::size_t bytes) {
    Finish();
    if (!memory || bytes < kLeastBytes) return;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(memory) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(memory) + bytes;
    try {
        worker_ = std::thread([first, end, page] {
            for (std::uintptr_t stop = end; stop > first;) {
                const std::uintptr_t from =
                    (stop - std::min<std::uintptr_t>(kStepBytes, stop - first)) & ~(page - 1);
                // Fails at once on a system without it; the pages then fault in as drawn.
                if (madvise(reinterpret_cast<void*>(from), stop - from, MADV_POPULATE_WRITE) != 0)
                    return;
                stop = from;
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the pages fault in as the frame is drawn, as without this.
    }
}

void PagePrefault::Finish() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace eng::sdl
