/*
 * Connects a component to its node and scene: routines go to the scene, and a real change of the
 * enabled flag goes to Node::UpdateComponentLive.
 */
#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

Scene& Component::GetScene() const {
    return node_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    Node::UpdateComponentLive(*this, node_->ActiveInHierarchy());
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetScene().StopRoutine(id);
}

}  // namespace eng
