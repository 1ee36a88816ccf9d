#pragma once
// Setup of a game for two people on one device: board size and line length lists, Play and
// Back (what both setup dialogs share is in UITipSetup).
#include <memory>

#include "ui/dialogs/UITipSetup.h"

class UITipTowPlayer : public UITipSetup {
  public:
    UITipTowPlayer() : UITipSetup("UITipTowPlayer") {}

  protected:
    // A new two-player level from the drop-downs as they stand; null when they make none.
    std::shared_ptr<DataLevel> CreatLevel() const override;
};
