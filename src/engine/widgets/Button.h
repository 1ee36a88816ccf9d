#pragma once
// A push button: a click, or Enter/Space while focused, runs its listeners.
#include <functional>
#include <vector>

#include "engine/widgets/Control.h"

namespace eng {

class Button : public Control {
  public:
    // Runs every listener, in the order added; a non-interactable button does nothing.
    void Activate() override;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace eng
