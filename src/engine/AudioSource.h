#pragma once
#include <string>

#include "engine/Component.h"

namespace eng {

// Plays its clip when its node becomes active (and it is enabled); a looping source plays until
// disabled or deactivated. A disabled source is silent.
class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnActivate = true;

    void Play();
    void Stop();
    // True from Play until Stop, deactivation or (for a one-shot) the end of the sound.
    bool IsPlaying() const;
    // While a play waits for the next tick: a clip set after activation, or music that began
    // before the sound device was there.
    bool NeedsTick() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;

  private:
    int channel_ = -1;
    bool playing_ = false;
    bool playPending_ = false;
    bool awaitsDevice_ = false;
};

}  // namespace eng
