/*
 * Keeps a switch's state, its "Checkmark" node and its listeners in step: a real change updates
 * the mark first, then notifies.
 */
#include "engine/widgets/Toggle.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    if (!IsDestroyed()) GetScene().RequestFrame();
    // Iterates a copy, so a listener may add another mid-loop.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener) listener(on);
}

void Toggle::Activate() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnStart() {
    ShowState();
}

void Toggle::ShowState() {
    if (IsDestroyed()) return;
    if (Node* mark = GetNode().FindDescendant("Checkmark")) mark->SetActive(isOn_);
}

}  // namespace eng
