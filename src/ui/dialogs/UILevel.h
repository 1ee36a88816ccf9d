#pragma once
// The level list: one bar per built-in level under `mLevelsList`, an options control and the
// framework's back. Building and refreshing the bars comes with the level list's own work; for
// now the dialog opens, closes and leads to the options.
#include "core/UIDialog.h"

namespace eng {
class Node;
}

class UILevel : public UIDialog {
  public:
    // Parent of the level bars ("Bars" in the view tree).
    eng::Node* mLevelsList = nullptr;

    // Closes the list; when the close is done, opens the options with the list as their
    // previous dialog, so closing them brings the list back.
    void Options();
};
