#pragma once
// The engine's two defaults: the reference canvas a scene lays out in until the game names its
// own, and the length of one frame at the pace every loop runs (60 a second).
#include "engine/Geometry.h"

namespace eng {

inline constexpr Vec2 kDefaultCanvas{720.0f, 1280.0f};
inline constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace eng
