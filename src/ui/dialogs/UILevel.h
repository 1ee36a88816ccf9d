#pragma once
// The level list: one bar per built-in level under `mLevelsList`, made once when the dialog first
// starts and refreshed on every show; a bar's click closes the list and starts that level; the
// options control leads to the options, whose close brings the list back; the back key returns
// to the menu through the framework.
#include <memory>
#include <vector>

#include "core/UIDialog.h"

namespace eng {
class Control;
class Node;
}  // namespace eng
class DataLevel;
class UILevelBar;

class UILevel : public UIDialog {
  public:
    // Parent of the level bars ("Bars" in the view tree).
    eng::Node* mLevelsList = nullptr;
    // The bars made so far, in creation order.
    std::vector<UILevelBar*> mLevelBars;

    // Makes one bar per level of the catalogue, in list order; runs once.
    void CreatBars();
    // Closes the list; when the close is done, opens the options with the list as their
    // previous dialog, so closing them brings the list back.
    void Options();

  protected:
    void OnStart() override;
    // Every show brings every bar in line with the catalogue.
    void Init() override;
    void OnShow() override;
    void DoClose() override;
    // The keyboard starts on the newest open level, the one the player is working towards.
    eng::Control* FirstFocus() override;

  private:
    // Closes the list; when the close is done, starts `level` on the game screen.
    void OnBarBtnClick(std::shared_ptr<DataLevel> level);
    void ShowEveryBarState();
    void MarkNewlyOpened();

    bool barsCreated = false;
};
