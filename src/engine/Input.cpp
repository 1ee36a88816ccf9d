#include "engine/Input.h"

#include <algorithm>

namespace eng {

bool Input::KeyDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void Input::ConsumeKey(Key key) {
    keys_.erase(std::remove(keys_.begin(), keys_.end(), key), keys_.end());
}

void Input::BeginFrame() {
    keys_.swap(pendingKeys_);
    pendingKeys_.clear();
    pointer_.swap(pendingPointer_);
    pendingPointer_.clear();
    if (!pointer_.empty()) lastPointer_ = pointer_.back().position;
}

void Input::EndFrame() {
    keys_.clear();
    pointer_.clear();
}

}  // namespace eng
