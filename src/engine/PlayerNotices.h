#pragma once
// Short texts for the player that arise on other threads (a link the desktop could not open):
// posted from any thread, taken on the scene's thread, where a view shows them. The scene holds
// it shared, so a worker that answers after the scene has gone posts into a channel nobody
// reads instead of into freed memory.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class PlayerNotices {
  public:
    // Queues `text` for the scene's next frame and wakes a sleeping frame loop; any thread.
    void Post(std::string text);
    bool HasPosted() const;
    // The texts posted since the last call, oldest first; on the scene's thread.
    std::vector<std::string> TakePosted();
    // What wakes a sleeping frame loop (safe from any thread); empty: nothing to wake.
    void SetWaker(std::function<void()> waker);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> posted_;
    std::function<void()> waker_;
};

}  // namespace eng
