#pragma once
// The options dialog: the music and sound switches. At its first start the switches take the
// saved settings; every change is logged, saved at once and applied to the controller's players.
// It closes through the framework (its Back control and the back key), returning to its opener.
#include "core/UIDialog.h"

namespace eng {
class Toggle;
}

class UITipOptions : public UIDialog {
  public:
    // The switches; either may be missing, and is then skipped.
    eng::Toggle* ToggleMusic = nullptr;
    eng::Toggle* ToggleSound = nullptr;

    // The music switch changed: log, save, apply.
    void ClickToggleMusic(bool isOn);
    // The sound switch changed: log, save, apply.
    void ClickToggleSound(bool isOn);

  protected:
    // Listens to the switches and sets them from the saved settings.
    void OnStart() override;
};
