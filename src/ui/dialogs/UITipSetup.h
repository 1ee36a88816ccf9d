#pragma once
// What both setup dialogs share: the board size and line length lists, Play and Back. The
// line-length list always offers the lengths that fit the chosen board. Play closes the dialog
// and, after the closing animation, starts the chosen game over the menu; it is refused (with a
// warning) while the choices cannot make a game. Back returns to the menu. Each dialog says what
// game its choices make (CreatLevel).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/UIDialog.h"
#include "engine/widgets/Dropdown.h"

namespace eng {
class Image;
}  // namespace eng
class DataLevel;

class UITipSetup : public UIDialog {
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
    // `dialog` names the dialog in its warnings.
    explicit UITipSetup(const char* dialog) : dialog_(dialog) {}

    // Takes the option lists, listens to the size list and fills the line-length list.
    void OnStart() override;
    // A new level from the drop-downs as they stand; null when they make none.
    virtual std::shared_ptr<DataLevel> CreatLevel() const = 0;
    // Called with the level Play is about to start.
    virtual void OnPlay(const DataLevel& /*level*/) const {}

    // The board the size and line-length lists choose now; false (logged) when they choose none.
    bool ChosenBoard(std::int32_t& rowNum, std::int32_t& linkNum) const;

  private:
    const char* dialog_;
};
