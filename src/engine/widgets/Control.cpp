#include "engine/widgets/Control.h"

#include "engine/Node.h"

namespace eng {

bool Control::IsInteractable() const {
    return !IsDestroyed() && IsActiveAndEnabled() && interactable &&
           GetNode().AcceptsInputInHierarchy();
}

}  // namespace eng
