#pragma once
// Drives a scene on a virtual clock: fixed 1/60 s frames, no window, no real time.
#include <cstdint>
#include <functional>

#include "engine/EngineDefaults.h"

namespace eng {

class Scene;

class HeadlessLoop {
  public:
    static constexpr double kFrameSeconds = eng::kFrameSeconds;

    explicit HeadlessLoop(Scene& scene) : scene_(scene) {}

    // Runs `frames` frames; `draw` (optional) is the draw phase of each.
    void RunFrames(std::uint64_t frames, const std::function<void()>& draw = {});
    // Runs frames until at least `seconds` of virtual time have passed since the call.
    void RunFor(double seconds, const std::function<void()>& draw = {});

  private:
    Scene& scene_;
};

}  // namespace eng
