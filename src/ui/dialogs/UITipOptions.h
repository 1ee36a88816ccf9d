#pragma once
// The options dialog: the music and sound switches. At its first start the switches take the
// saved settings; every change is logged, saved at once and applied to the controller's players.
// It closes through the framework (its Back control and the back key), returning to its opener.
#include "core/UIDialog.h"

namespace eng {
class Text;
class Toggle;
}  // namespace eng

class UITipOptions : public UIDialog {
  public:
    // The switches; either may be missing, and is then skipped.
    eng::Toggle* ToggleMusic = nullptr;
    eng::Toggle* ToggleSound = nullptr;
    // "No sound device found" under the switches, shown while no sound output could be opened
    // (the switches stay usable and saved); may be missing.
    eng::Text* uiNoSoundDevice = nullptr;

    // The music switch changed: log, save, apply.
    void ClickToggleMusic(bool isOn);
    // The sound switch changed: log, save, apply.
    void ClickToggleSound(bool isOn);

  protected:
    // Listens to the switches and sets them from the saved settings.
    void OnStart() override;
    // As every dialog does; and says whether sound can be heard at all.
    void Init() override;
};
