/*
 * Turns a frame's pointer events and keys into calls on controls. Install hooks Dispatch and
 * MoveMatters into the scene; Dispatch offers the keys to the filter, delivers pointer events,
 * then keys, and ends by looking up the hover again. Presses, Tab order and hover all go through
 * HitTest, so they agree on which control can be reached. Focus, hover and held presses are kept
 * as Refs and tested on use, because a handler may destroy a control between events.
 */
#include "engine/widgets/EventSystem.h"

#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"

namespace eng {
namespace {

// Takes the first active, enabled control among the node's components. It does not look at
// `interactable`, so a control that refuses input still blocks what lies beneath it.
Control* LiveControl(const Node& node) {
    for (auto& c : node.Components())
        if (auto* control = dynamic_cast<Control*>(c.get());
            control && control->IsActiveAndEnabled())
            return control;
    return nullptr;
}

bool BlocksPointer(const Node& node) {
    if (LiveControl(node)) return true;
    for (auto& c : node.Components())
        if (auto* image = dynamic_cast<Image*>(c.get());
            image && image->raycastTarget && image->IsActiveAndEnabled())
            return true;
    return false;
}

// The last node in draw order (pre-order) under `point` that catches the pointer.
void FindTopmost(const Node& node, Vec2 point, const Node*& topmost) {
    if (!node.ActiveSelf()) return;
    // A later match overwrites an earlier one, so a child wins over its parent and a later sibling
    // over both. Children are searched even when the parent's rect misses the point, since they
    // may lie outside it.
    if (BlocksPointer(node) && node.WorldRect().Contains(point)) topmost = &node;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        FindTopmost(*node.Child(i), point, topmost);
}

void CollectControls(const Node& node, std::vector<Control*>& out) {
    if (!node.ActiveSelf()) return;
    if (Control* control = LiveControl(node)) out.push_back(control);
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectControls(*node.Child(i), out);
}

Vec2 CentreOf(const Control& control) {
    return control.GetNode().WorldRect().Center();
}

}  // namespace

EventSystem& EventSystem::Install(Scene& scene) {
    if (EventSystem* existing = Of(scene)) return *existing;
    Node& node = scene.CreateNode(kNodeName);
    scene.KeepOnReload(node);
    EventSystem& events = node.AddComponent<EventSystem>();
    // Both scene callbacks hold a Ref: once this component is gone, dispatching does nothing and
    // the move filter lets every move through.
    scene.SetEventDispatcher([ref = Ref<Component>(&events)](Scene&) {
        if (auto* live = static_cast<EventSystem*>(ref.Get())) live->Dispatch();
    });
    scene.SetMouseMoveFilter([ref = Ref<Component>(&events)](Vec2 point) {
        auto* live = static_cast<EventSystem*>(ref.Get());
        return !live || live->MoveMatters(point);
    });
    return events;
}

EventSystem* EventSystem::Of(const Scene& scene) {
    Node* node = scene.FindRoot(kNodeName);
    return node ? node->GetComponent<EventSystem>() : nullptr;
}

Control* EventSystem::HitTest(Vec2 point) const {
    Scene& scene = GetScene();
    const Node* topmost = nullptr;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        FindTopmost(*scene.Root(i), point, topmost);
    // The climb lets a press on an image inside a button reach the button. It ends at the first
    // live control: if that one is not interactable the answer is null, and no ancestor further up
    // is tried.
    for (const Node* n = topmost; n; n = n->Parent())
        if (Control* control = LiveControl(*n))
            return control->IsInteractable() ? control : nullptr;
    return nullptr;
}

void EventSystem::SetFocus(Control* control, bool visible) {
    focus_ = Ref<Control>(control);
    focusVisible_ = visible && control;
    focusOffered_ = false;
    GetScene().RequestFrame();
}

void EventSystem::OfferFocus(Control* control) {
    SetFocus(control, false);
    focusOffered_ = control != nullptr;
}

std::vector<Control*> EventSystem::FocusCandidates() const {
    Scene& scene = GetScene();
    std::vector<Control*> all, out;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        CollectControls(*scene.Root(i), all);
    // Testing the centre drops controls that lie under something else, such as an open drop-down
    // list's full-screen blocker, so Tab can't reach them.
    for (Control* control : all)
        if (control->focusable && control->IsInteractable() &&
            HitTest(CentreOf(*control)) == control)
            out.push_back(control);
    return out;
}

Control* EventSystem::FirstCandidateIn(const Node& subtree) const {
    for (Control* control : FocusCandidates())
        for (const Node* n = &control->GetNode(); n; n = n->Parent())
            if (n == &subtree) return control;
    return nullptr;
}

bool EventSystem::IsPressed(const Control& control) const {
    for (const auto& [id, press] : pressed_)
        if (press.over && press.control.Get() == &control) return true;
    return false;
}

bool EventSystem::MoveMatters(Vec2 point) const {
    // A held press shows whether the pointer is still over its control.
    if (!pressed_.empty()) return true;
    return HitTest(point) != hovered_.Get();
}

void EventSystem::Dispatch() {
    Scene& scene = GetScene();
    Input& input = scene.GetInput();
    if (input.PointerThisFrame().empty() && input.KeysThisFrame().empty()) {
        // The scene may have changed under a still mouse since the last frame.
        if (mouseKnown_ || !pressed_.empty()) RefreshHover();
        return;
    }
    // The filter runs before the keys are copied for delivery, so a key it consumes never reaches
    // HandleKey. The loop walks its own copy because ConsumeKey changes the frame's list.
    if (keyFilter_) {
        const std::vector<Key> offered = input.KeysThisFrame();
        for (Key key : offered)
            if (keyFilter_(key)) input.ConsumeKey(key);
    }
    // Handlers may change the tree and even the input lists' owners: walk copies.
    const std::vector<PointerEvent> pointer = input.PointerThisFrame();
    const std::vector<Key> keys = input.KeysThisFrame();
    // Pointer events go first, so a key in the same frame acts on the focus that a press has just
    // set.
    for (const PointerEvent& event : pointer)
        HandlePointer(event);
    for (Key key : keys)
        HandleKey(key);
    RefreshHover();
}

void EventSystem::RefreshHover() {
    // Only the mouse hovers; a touch shows nothing once the finger is lifted.
    Control* under = mouseKnown_ ? HitTest(mouse_) : nullptr;
    SetHovered(under);
    // Pointer 0 is the mouse. Only its press is updated here; a touch's `over` stays true until
    // the finger lifts.
    auto mouse = pressed_.find(0);
    if (mouse != pressed_.end() && mouseKnown_) {
        const bool over = under && under == mouse->second.control.Get();
        if (over != mouse->second.over) {
            mouse->second.over = over;
            GetScene().RequestFrame();
        }
    }
}

void EventSystem::SetHovered(Control* control) {
    if (hovered_.Get() == control) return;
    hovered_ = Ref<Control>(control);
    GetScene().RequestFrame();
}

void EventSystem::HandlePointer(const PointerEvent& event) {
    if (event.type == PointerEvent::Type::move) {
        if (event.pointerId == 0) {
            mouse_ = event.position;
            mouseKnown_ = true;
        }
        return;
    }
    if (event.type == PointerEvent::Type::down) {
        keyboardLastUsed_ = false;
        Control* hit = HitTest(event.position);
        // A press that hits nothing is recorded too, with a null control. It leaves the focus
        // alone, and its release erases the entry without calling any control.
        pressed_[event.pointerId] = Press{Ref<Control>(hit), true};
        if (!hit) return;
        focus_ = hit->focusable ? Ref<Control>(hit) : Ref<Control>();
        focusVisible_ = false;
        focusOffered_ = false;
        hit->OnPointerDown(event.position);
        return;
    }
    if (event.type != PointerEvent::Type::up) return;
    auto it = pressed_.find(event.pointerId);
    if (it == pressed_.end()) return;
    Control* pressed = it->second.control.Get();
    // Erased before OnPointerUp runs, so this press no longer counts in IsPressed while the
    // control's listeners run.
    pressed_.erase(it);
    GetScene().RequestFrame();
    // A control destroyed or made non-interactable while held gets no OnPointerUp at all, not even
    // one with `inside` false.
    if (!pressed || !pressed->IsInteractable()) return;
    const bool inside = HitTest(event.position) == pressed;
    pressed->OnPointerUp(event.position, inside);
}

void EventSystem::HandleKey(Key key) {
    keyboardLastUsed_ = true;
    // A focus that no longer accepts input is dropped first, so Enter can't act on it and Tab
    // starts from an end of the candidates.
    DropStaleFocus();
    const bool navigation = key == Key::tab || key == Key::shiftTab || key == Key::up ||
                            key == Key::down || key == Key::left || key == Key::right;
    if (navigation && focusOffered_ && Focused()) {
        // The offered focus is where the keyboard starts: shown, not moved on.
        focusOffered_ = false;
        focusVisible_ = true;
        GetScene().RequestFrame();
        return;
    }
    switch (key) {
        case Key::tab:
            CycleFocus(+1);
            break;
        case Key::shiftTab:
            CycleFocus(-1);
            break;
        case Key::up:
            MoveFocus(0, +1);
            break;
        case Key::down:
            MoveFocus(0, -1);
            break;
        case Key::left:
            MoveFocus(-1, 0);
            break;
        case Key::right:
            MoveFocus(+1, 0);
            break;
        case Key::enter:
        case Key::space:
            if (Control* focused = Focused()) {
                // Set before Activate, which may read it: a drop-down hands FocusVisible on to the
                // chosen item when it opens, and takes it back when it closes.
                focusVisible_ = true;
                focusOffered_ = false;
                focused->Activate();
            }
            break;
        case Key::back:
            // An open drop-down list closes; the key still reaches the dialogs, which read it
            // themselves, so the list goes with the dialog it lies on.
            CloseOpenList();
            break;
        case Key::ctrlZ:
        case Key::h:
        case Key::v:
        case Key::f1:
            break;  // the game's own keys: its screens read them
    }
}

bool EventSystem::CloseOpenList() {
    for (Component* c : GetScene().AllComponents())
        if (auto* dropdown = dynamic_cast<Dropdown*>(c); dropdown && dropdown->IsOpen()) {
            dropdown->Close();
            return true;
        }
    return false;
}

void EventSystem::DropStaleFocus() {
    if (Control* focused = Focused(); focused && !focused->IsInteractable()) focus_ = nullptr;
}

void EventSystem::CycleFocus(int direction) {
    const std::vector<Control*> candidates = FocusCandidates();
    if (candidates.empty()) {
        SetFocus(nullptr);
        return;
    }
    const int count = int(candidates.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (candidates[std::size_t(i)] == Focused()) at = i;
    // When the focus is not among the candidates, Tab starts at the first and Shift+Tab at the
    // last. Adding count before the second remainder keeps the index from going negative: with 3
    // candidates, stepping back from 0 gives ((0 - 1) % 3 + 3) % 3 = 2.
    int next;
    if (at < 0)
        next = direction > 0 ? 0 : count - 1;
    else
        next = ((at + direction) % count + count) % count;
    SetFocus(candidates[std::size_t(next)]);
}

void EventSystem::MoveFocus(int dx, int dy) {
    Control* focused = Focused();
    if (focused && focused->OnNavigate(dx, dy)) {
        focusVisible_ = true;
        return;
    }
    const std::vector<Control*> candidates = FocusCandidates();
    if (!focused) {
        if (!candidates.empty()) SetFocus(candidates.front());
        return;
    }
    // The nearest control in the arrow's direction; sideways distance counts double, so a
    // control straight ahead wins over a closer one off to the side.
    const Vec2 from = CentreOf(*focused);
    Control* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Control* candidate : candidates) {
        if (candidate == focused) continue;
        const Vec2 v = CentreOf(*candidate) - from;
        const float along = v.x * float(dx) + v.y * float(dy);
        if (along <= 0.5f) continue;
        const float sideways = std::abs(v.x * float(dy) - v.y * float(dx));
        // For the right arrow, a control 100 straight ahead scores 100, while one 40 ahead and 40
        // to the side scores 40 + 2 * 40 = 120, so the first wins. On a tie the earlier candidate
        // stays.
        const float score = along + 2.0f * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    // With nothing in that direction the focus stays put, but setting it again makes its ring
    // visible.
    SetFocus(best ? best : focused);
}

}  // namespace eng
