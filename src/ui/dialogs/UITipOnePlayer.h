#pragma once
// Setup of a game against the computer: board size, line length and difficulty lists, Play and
// Back (what both setup dialogs share is in UITipSetup). Play also logs the choices.
#include <memory>
#include <vector>

#include "ui/dialogs/UITipSetup.h"

class UITipOnePlayer : public UITipSetup {
  public:
    UITipOnePlayer() : UITipSetup("UITipOnePlayer") {}

    eng::Dropdown* mDropDownDifficulty = nullptr;
    // The difficulty list's own options, taken when the dialog first starts.
    std::vector<eng::Dropdown::OptionData>* mDropDownDifficultyOptions = nullptr;

  protected:
    // As every setup dialog, and takes the difficulty list's options.
    void OnStart() override;
    // A new custom level from the drop-downs as they stand; null when they make none.
    std::shared_ptr<DataLevel> CreatLevel() const override;
    // Logs the choices.
    void OnPlay(const DataLevel& level) const override;
};
