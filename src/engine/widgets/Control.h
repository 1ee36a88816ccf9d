#pragma once
// Base of the widgets the player presses: hit testing, interactable state, keyboard focus.
//
// A control reacts only while it is active, enabled, `interactable`, and its node and every
// ancestor accept input (a closing dialog makes its node refuse input). A click is a press and a
// release on the same control; the event system decides which control is under the pointer
// (the topmost active one, drawn last).
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace eng {

class Control : public Component {
  public:
    bool interactable = true;
    // Whether Tab focus stops here.
    bool focusable = true;

    // True when a press on this control would be acted on now.
    bool IsInteractable() const;
    // The mouse is over this control and a press there would reach it.
    bool IsHovered() const;
    // A press that began on this control is held, with the pointer still over it.
    bool IsPressed() const;
    // This control has the keyboard focus (shown or not).
    bool HasFocus() const;

    // Called by the event system. `inside` tells whether the release is over this control.
    virtual void OnPointerDown(Vec2 /*canvasPoint*/) {}
    virtual void OnPointerUp(Vec2 /*canvasPoint*/, bool inside) {
        if (inside) Activate();
    }
    // The control's action: a click, or Enter/Space while it has focus.
    virtual void Activate() {}
    // Arrow keys while focused; true when the control used the key.
    virtual bool OnNavigate(int /*dx*/, int /*dy*/) { return false; }
};

}  // namespace eng
