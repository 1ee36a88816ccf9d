#pragma once
// Setup of a game for two people on one device: board size and line length lists, Play and
// Back. The lists and Play get their behaviour with the custom game setup; Back closes through
// the framework and returns to the menu.
#include "core/UIDialog.h"

namespace eng {
class Dropdown;
class Image;
}  // namespace eng

class UITipTowPlayer : public UIDialog {
  public:
    eng::Dropdown* mDropdowmSize = nullptr;
    eng::Dropdown* mDropdowmAlign = nullptr;
    // Image given to every line-length option the dialog creates.
    eng::Image* mItemBG = nullptr;
};
