#pragma once
// A text label, drawn in the game's font at `fontSize` canvas units.
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace eng {

class Text : public Component {
  public:
    enum class Align { left, center, right };
    std::string text;
    float fontSize = 36.0f;  // canvas units
    Color color{40, 44, 52, 255};
    bool bold = false;
    Align align = Align::center;
    // Drawn fainter while the control it belongs to (the nearest one on its node or above) is
    // switched off (`interactable` false), as a locked entry of a list.
    bool followsControl = false;
};

}  // namespace eng
