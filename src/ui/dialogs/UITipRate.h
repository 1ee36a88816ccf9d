#pragma once
// The rating prompt: five stars and Continue. Recording a rating comes with the rating prompt's
// own work; Continue and the back key close it through the framework.
#include <vector>

#include "core/UIDialog.h"

namespace eng {
class Node;
}

class UITipRate : public UIDialog {
  public:
    // The five star marks, first star first.
    std::vector<eng::Node*> mStars;
};
