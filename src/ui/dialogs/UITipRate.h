#pragma once
// The rating prompt: five stars and Continue. A star marks that many stars, closes the prompt
// and, once the closing animation is over, records the rating (four or five also open the store
// page). Continue and the back key close it without recording anything.
#include <vector>

#include "core/UIDialog.h"

namespace eng {
class Node;
}

class UITipRate : public UIDialog {
  public:
    // The five star marks, first star first.
    std::vector<eng::Node*> mStars;

    void StarOne() { StarMark(1); }
    void StarTow() { StarMark(2); }
    void StarThree() { StarMark(3); }
    void StarFour() { StarMark(4); }
    void StarFive() { StarMark(5); }
    // Shows the first `num` marks and closes; the rating is recorded when the close is done.
    // Does nothing without star marks.
    void StarMark(int num);
    // Closes without recording anything.
    void Continue();
    // The back key: the same as Continue.
    void OnClose() override;

  protected:
    // Starts with no star marked; runs no show callback.
    void OnShow() override;

  private:
    void HideEveryMark();
};
