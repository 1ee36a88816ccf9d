#pragma once
// The rating prompt: five stars and Continue. A star marks that many stars, closes the prompt
// and, once the closing animation is over, records the rating (four or five also open the store
// page). Continue and the back key close it without recording anything. Before a choice, the
// stars up to the one under the mouse (or with the keyboard focus) fill, to show what a press
// there would give.
#include <vector>

#include "core/UIDialog.h"

namespace eng {
class Control;
class Node;
}  // namespace eng

class UITipRate : public UIDialog {
  public:
    // The five star marks, first star first.
    std::vector<eng::Node*> mStars;
    // The star controls and their fills (what a press would give), first star first; may be
    // empty.
    std::vector<eng::Control*> mStarControls;
    std::vector<eng::Node*> mStarFills;

    // How many stars the fills show now.
    int PreviewedStars() const { return previewed_; }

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
    // Back key, then the fills follow the pointer and the focus (not while closing).
    void OnTick() override;
    // Continue, not the first star: the prompt opens over a result that was just confirmed
    // with Enter, and a second Enter must not give a rating nobody chose.
    eng::Control* FirstFocus() override;

  private:
    void HideEveryMark();
    void ShowPreview(int stars);

    int previewed_ = 0;
};
