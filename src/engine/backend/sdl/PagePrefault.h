#pragma once
// Makes the pages of a new, large frame buffer present ahead of its first drawing, on a thread
// of its own. A window's buffer is fresh shared memory: the first write to each of its pages
// traps into the system, which at 2160x3840 costs about as much as drawing the whole frame.
// Asking for the pages all at once (madvise MADV_POPULATE_WRITE) is cheaper than trapping on
// each, and done beside the start of the first frame (its layout and its pictures) it is mostly
// over when the first pixels are written. The pixels are never read or written here, so drawing
// may go on meanwhile. Internal to the SDL backend.
#include <cstddef>
#include <thread>

namespace eng::sdl {

class PagePrefault {
  public:
    PagePrefault() = default;
    ~PagePrefault() { Finish(); }
    PagePrefault(const PagePrefault&) = delete;
    PagePrefault& operator=(const PagePrefault&) = delete;

    // Starts on the pages of `bytes` bytes from `memory`, from the last one back; nothing for a
    // buffer small enough to be faulted in as it is drawn, or where the system cannot do it.
    void Start(void* memory, std::size_t bytes);
    // Waits for it to end: before the buffer is given back.
    void Finish();

  private:
    std::thread worker_;
};

}  // namespace eng::sdl
