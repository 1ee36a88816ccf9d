/*
 * Works out a control's state afresh on each call: interactability from its own flags and node,
 * and hover, press and focus from the scene's event system.
 */
#include "engine/widgets/Control.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/EventSystem.h"

namespace eng {

bool Control::IsInteractable() const {
    return !IsDestroyed() && IsActiveAndEnabled() && interactable &&
           GetNode().AcceptsInputInHierarchy();
}

bool Control::IsHovered() const {
    // A destroyed control, or a scene with no event system, gives null here and so reads as not
    // hovered.
    const EventSystem* events = IsDestroyed() ? nullptr : EventSystem::Of(GetScene());
    return events && events->Hovered() == this;
}

bool Control::IsPressed() const {
    const EventSystem* events = IsDestroyed() ? nullptr : EventSystem::Of(GetScene());
    return events && events->IsPressed(*this);
}

bool Control::HasFocus() const {
    const EventSystem* events = IsDestroyed() ? nullptr : EventSystem::Of(GetScene());
    return events && events->Focused() == this;
}

}  // namespace eng
