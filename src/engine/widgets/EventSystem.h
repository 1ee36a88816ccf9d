#pragma once
// Hands the frame's pointer and key input to the controls: hit testing, clicks and keyboard
// focus. It lives on a kept top-level node "EventSystem" and is the scene's event dispatcher, so
// it runs in phase 1 of every frame.
//
// Hit testing looks at active nodes in draw order (a node after another in tree order is drawn
// over it): the topmost node under the pointer that carries a live control or a raycast-target
// image decides; its nearest control (on it or an ancestor) takes the press if that control is
// interactable, and nothing beneath it does. A click is a press and a release on the same control.
//
// The mouse's position (pointer 0's moves) decides which control is hovered: the one a press
// there would reach. It is looked at again in every frame, so a control that appears under a
// still pointer is hovered too. Touches press but never hover.
#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Ref.h"

namespace eng {

class Control;
class Node;
class Scene;

class EventSystem : public Component {
  public:
    static constexpr const char* kNodeName = "EventSystem";
    // The colour of the keyboard focus ring; the game sets its own.
    Color focusColor{0, 0, 0, 255};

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
    // Keys `filter` takes (answers true for) are taken out of the frame before the focus or any
    // screen sees them: a layer over every screen (the help) keeps the keys to itself.
    void SetKeyFilter(std::function<bool(Key)> filter) { keyFilter_ = std::move(filter); }
    // Moves the keyboard focus (null clears it).
    void SetFocus(Control* control, bool visible = true);
    // Gives `control` the focus without showing it, as a screen that opens under the mouse
    // does: Enter or Space presses it, and the first navigation key shows the ring there
    // instead of moving it, so a keyboard player never needs a Tab first.
    void OfferFocus(Control* control);
    // The controls Tab visits now, in tree order: focusable, interactable and not covered.
    std::vector<Control*> FocusCandidates() const;
    // The first of the focus candidates inside `subtree` (the node or below), or null.
    Control* FirstCandidateIn(const Node& subtree) const;
    // True when the last thing the player did was a key press rather than a pointer press, so a
    // screen that opens now should show where the keyboard focus is.
    bool KeyboardLastUsed() const { return keyboardLastUsed_; }

    // The control under the mouse that a press would reach, or null.
    Control* Hovered() const { return hovered_.Get(); }
    // True while a press that began on `control` is held and the pointer is still over it.
    bool IsPressed(const Control& control) const;
    // Whether the mouse moving to `point` would change what is hovered or pressed.
    bool MoveMatters(Vec2 point) const;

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
    // Brings the hovered control and the pressed controls' "still over it" in line with the
    // mouse's position and the scene as it is now.
    void RefreshHover();
    void SetHovered(Control* control);

    struct Press {
        Ref<Control> control;
        bool over = true;  // the pointer is still over the control it pressed
    };
    std::map<int, Press> pressed_;  // by pointer id
    std::function<bool(Key)> keyFilter_;
    Ref<Control> focus_;
    Ref<Control> hovered_;
    Vec2 mouse_{};
    bool mouseKnown_ = false;  // a mouse move has told where the pointer is
    bool focusVisible_ = false;
    bool focusOffered_ = false;  // the focus is an offered one, not shown yet
    bool keyboardLastUsed_ = false;
};

}  // namespace eng
