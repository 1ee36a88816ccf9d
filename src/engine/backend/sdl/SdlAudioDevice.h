#pragma once
// Sounds through SDL_mixer. Opening fails harmlessly (no sound card, no server, a dummy driver):
// the game then plays silently. The output is open only while something sounds: SDL keeps a
// thread waking for every buffer while a device is open, even a paused one, so when the last
// sound ends (SDL_mixer reports it, and the report wakes the frame loop) or the game goes to the
// background, the device is closed; the next sound opens it again before it starts. Internal to
// the SDL backend.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace eng::sdl {

struct MixerLibrary;

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Finds out whether there is a sound output (it is opened once and closed again); false
    // (with the reason) when there is none.
    bool Open(std::string* error);
    // True when there is a sound output, open now or not.
    bool IsOpen() const { return available_; }
    // True while the output is open (something sounds).
    bool DeviceOpen() const { return deviceOpen_; }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int play) override;
    bool IsPlaying(int play) const override;

    // The SDL event type that reports a finished sound; the loop hands it to OnSoundFinished.
    static Uint32 FinishedEvent();
    // A sound has ended: the output is closed when nothing else sounds.
    void OnSoundFinished();
    // In the background the output is closed; looping sounds start again on return.
    void SetBackground(bool background);
    // How long `clip` plays, as the mixer holds it once loaded; 0 when it cannot be loaded or
    // there is no sound output.
    double ClipSeconds(const std::string& clip);

  private:
    struct Playing {
        int play = 0;
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
    };

    Mix_Chunk* Chunk(const std::string& clip);
    int ChannelOf(int play) const;
    bool OpenDevice(std::string* error);
    void CloseDevice();
    int Start(const std::string& clip, bool loop, float volume, int play);

    const MixerLibrary* mixer_ = nullptr;  // set once a sound output was found
    bool available_ = false;
    bool deviceOpen_ = false;
    bool background_ = false;
    int nextPlay_ = 1;
    std::vector<Playing> channels_;   // what each mixer channel carries
    std::vector<Playing> suspended_;  // loops to start again when the game comes back
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace eng::sdl
