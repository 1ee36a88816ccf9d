#pragma once
// Hands the frame's pointer and key input to the controls: hit testing, clicks and keyboard
// focus. It lives on a kept top-level node "EventSystem" and is the scene's event dispatcher, so
// it runs in phase 1 of every frame.
//
// Hit testing looks at active nodes in draw order (a node after another in tree order is drawn
// over it): the topmost node under the pointer that carries a live control or a raycast-target
// image decides; its nearest control (on it or an ancestor) takes the press if that control is
// interactable, and nothing beneath it does. A click is a press and a release on the same control.
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Ref.h"

namespace eng {

class Control;
class Scene;

class EventSystem : public Component {
  public:
    static constexpr const char* kNodeName = "EventSystem";

    // Adds the event system to `scene` and makes it the dispatcher; returns the one already
    // installed when there is one.
    static EventSystem& Install(Scene& scene);
    // The scene's event system, or null when none is installed.
    static EventSystem* Of(const Scene& scene);

    // The control a press at `point` (canvas units) would reach now, or null.
    Control* HitTest(Vec2 point) const;

    Control* Focused() const { return focus_.Get(); }
    // True when the focus came from the keyboard, so the renderer draws the focus ring.
    bool FocusVisible() const { return focusVisible_ && Focused(); }
    // Moves the keyboard focus (null clears it).
    void SetFocus(Control* control, bool visible = true);
    // The controls Tab visits now, in tree order: focusable, interactable and not covered.
    std::vector<Control*> FocusCandidates() const;

    // Delivers the current frame's input; the scene calls it in phase 1.
    void Dispatch();

  private:
    void HandlePointer(const PointerEvent& event);
    void HandleKey(Key key);
    void CycleFocus(int direction);
    void MoveFocus(int dx, int dy);
    void DropStaleFocus();
    // Closes the open drop-down list, if any; true when there was one.
    bool CloseOpenList();

    std::map<int, Ref<Control>> pressed_;  // by pointer id
    Ref<Control> focus_;
    bool focusVisible_ = false;
};

}  // namespace eng
