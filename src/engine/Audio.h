#pragma once
// Sounds. An AudioSource component names a clip; the backend's AudioDevice plays it. Without a
// device (tests, headless, no sound card) plays are only counted, which is harmless and silent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts `clip` (asset path); returns a channel id, or -1 when it could not play.
    virtual int Play(const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    // True while the play `channel` returned is still sounding.
    virtual bool IsPlaying(int /*channel*/) const { return false; }
};

class Audio {
  public:
    // The device sounds go to; null for none. Not owned.
    static void SetDevice(AudioDevice* device);
    static AudioDevice* Device();
    // Called with the clip of every play asked for, device or not; none in the game (tests
    // install one to see what would have sounded).
    static void SetPlayObserver(std::function<void(const std::string& clip)> observer);
    static int Play(const std::string& clip, bool loop, float volume);
    static void Stop(int channel);
    static bool IsPlaying(int channel);
};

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
