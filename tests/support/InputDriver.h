#pragma once
// What a player's mouse does, as the scene's input for its next frame: a click (press and
// release) or a move at the centre of a node, laid out first so the centre is where it is drawn.
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace test {

// A press and release at `point` (canvas units) in the next frame.
inline void QueueClick(eng::Scene& scene, eng::Vec2 point) {
    scene.GetInput().PushPointer({eng::PointerEvent::Type::down, point, 0});
    scene.GetInput().PushPointer({eng::PointerEvent::Type::up, point, 0});
}

// The centre of `node` as laid out now.
inline eng::Vec2 CentreOf(eng::Scene& scene, const eng::Node& node) {
    scene.UpdateLayout();
    return node.WorldRect().Center();
}

// A click at the centre of `node` in the next frame.
inline void QueueClick(eng::Scene& scene, const eng::Node& node) {
    QueueClick(scene, CentreOf(scene, node));
}

// The mouse moves to the centre of `node` in the next frame.
inline void QueueHover(eng::Scene& scene, const eng::Node& node) {
    scene.GetInput().PushPointer({eng::PointerEvent::Type::move, CentreOf(scene, node), 0});
}

}  // namespace test
