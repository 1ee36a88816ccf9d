#include "engine/widgets/Button.h"
#include "engine/Scene.h"

namespace eng {

void Button::Activate() {
    if (!IsInteractable()) return;
    // A listener may add or remove listeners (or destroy this button): run a copy.
    const auto listeners = listeners_;
    GetScene().RequestFrame();
    for (const auto& listener : listeners)
        if (listener) listener();
}

}  // namespace eng
