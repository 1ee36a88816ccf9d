/*
 * Buffers input twice: pushes gather in the pending lists, BeginFrame swaps those into the lists
 * that readers see, and EndFrame empties them. An event pushed during a frame therefore waits for
 * the next one.
 */
#include "engine/Input.h"

#include <algorithm>

namespace eng {

bool Input::KeyDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void Input::ConsumeKey(Key key) {
    keys_.erase(std::remove(keys_.begin(), keys_.end(), key), keys_.end());
}

void Input::PushPointer(PointerEvent event) {
    if (event.type == PointerEvent::Type::move && !pendingPointer_.empty()) {
        // Only the newest queued event is compared, so a press or release between two moves keeps
        // both and their order.
        PointerEvent& last = pendingPointer_.back();
        if (last.type == PointerEvent::Type::move && last.pointerId == event.pointerId) {
            last = event;
            return;
        }
    }
    pendingPointer_.push_back(event);
}

bool Input::HasPendingBesidesMoves() const {
    if (!pendingKeys_.empty()) return true;
    for (const PointerEvent& event : pendingPointer_)
        if (event.type != PointerEvent::Type::move) return true;
    return false;
}

std::optional<Vec2> Input::PendingMouseMove() const {
    for (auto it = pendingPointer_.rbegin(); it != pendingPointer_.rend(); ++it)
        if (it->type == PointerEvent::Type::move && it->pointerId == 0) return it->position;
    return std::nullopt;
}

void Input::BeginFrame() {
    keys_.swap(pendingKeys_);
    pendingKeys_.clear();
    // Swapping hands the events over without copying and keeps both buffers' capacity.
    pointer_.swap(pendingPointer_);
    pendingPointer_.clear();
}

void Input::EndFrame() {
    keys_.clear();
    pointer_.clear();
}

}  // namespace eng
