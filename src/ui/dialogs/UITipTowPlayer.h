#pragma once
// Setup of a game for two people on one device: board size and line length lists, Play and
// Back. The line-length list always offers the lengths that fit the chosen board. Play closes
// the dialog and, after the closing animation, starts the chosen game over the menu; it is
// refused (with a warning) while the choices cannot make a game. Back returns to the menu.
#include <memory>
#include <vector>

#include "core/UIDialog.h"
#include "engine/widgets/Dropdown.h"

namespace eng {
class Image;
}  // namespace eng
class DataLevel;

class UITipTowPlayer : public UIDialog {
  public:
    eng::Dropdown* mDropdowmSize = nullptr;
    eng::Dropdown* mDropdowmAlign = nullptr;
    // The drop-downs' own option lists, taken when the dialog first starts.
    std::vector<eng::Dropdown::OptionData>* mDropdowmSizeOptions = nullptr;
    std::vector<eng::Dropdown::OptionData>* mDropdowmAlignOptions = nullptr;
    // Image given to every line-length option the dialog creates.
    eng::Image* mItemBG = nullptr;

    // Rebuilds the line-length list for the size chosen now (the argument is not used).
    void ClickDropdowmSize(int index);
    // Closes, and starts the game the choices make once the close has finished.
    void Play();

  protected:
    // Takes the option lists, listens to the size list and fills the line-length list.
    void OnStart() override;

  private:
    // A new two-player level from the drop-downs as they stand; null when they make none.
    std::shared_ptr<DataLevel> CreatLevel() const;
};
