#pragma once
// Setup of a game against the computer: board size, line length and difficulty lists, Play and
// Back. The lists and Play get their behaviour with the custom game setup; Back closes through
// the framework and returns to the menu.
#include "core/UIDialog.h"

namespace eng {
class Dropdown;
class Image;
}  // namespace eng

class UITipOnePlayer : public UIDialog {
  public:
    eng::Dropdown* mDropdowmSize = nullptr;
    eng::Dropdown* mDropdowmAlign = nullptr;
    eng::Dropdown* mDropDownDifficulty = nullptr;
    // Image given to every line-length option the dialog creates.
    eng::Image* mItemBG = nullptr;
};
