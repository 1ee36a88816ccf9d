#pragma once
// Sounds through SDL_mixer. Opening fails harmlessly (no sound card, no server, a dummy
// driver): the game then plays silently. The device is paused while nothing sounds, so an idle
// game costs no audio work. Internal to the SDL backend.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace eng::sdl {

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the sound output; false (with the reason) when there is none.
    bool Open(std::string* error);
    bool IsOpen() const { return open_; }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int play) override;
    bool IsPlaying(int play) const override;

    // True while a sound plays: the loop then looks in now and then, to pause the device after.
    bool NeedsAttention();
    // How long `clip` plays, as the mixer holds it once loaded; 0 when it cannot be loaded or no
    // device is open.
    double ClipSeconds(const std::string& clip);

  private:
    Mix_Chunk* Chunk(const std::string& clip);
    int ChannelOf(int play) const;
    void SetDevicePaused(bool paused);

    bool open_ = false;
    bool paused_ = false;
    SDL_AudioDeviceID device_ = 0;
    int nextPlay_ = 1;
    std::vector<int> channelPlay_;  // which play each mixer channel carries
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace eng::sdl
