#pragma once
#include <functional>
#include <vector>

#include "engine/widgets/Control.h"

namespace eng {

// An on/off switch. The node named "Checkmark" below it (if any) is shown while on.
class Toggle : public Control {
  public:
    bool IsOn() const { return isOn_; }
    // Sets the state; listeners are told when it changes, also when set from code.
    void SetIsOn(bool on);
    void AddListener(std::function<void(bool)> listener) {
        listeners_.push_back(std::move(listener));
    }
    // A click or Enter/Space flips the state (ignored while not interactable).
    void Activate() override;

  protected:
    // Brings the "Checkmark" in line with a state set before the child existed.
    void OnStart() override;

  private:
    void ShowState();
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace eng
