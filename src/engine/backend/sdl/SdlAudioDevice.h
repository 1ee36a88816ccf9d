#pragma once
// The game's sounds, mixed by the game itself on SDL's sound outputs: short effects held in
// memory, the music read from its Ogg file as it plays. Opening fails harmlessly (no sound card,
// no server, a dummy driver): the game then plays silently.
//
// Two outputs: the music loop goes to one with a long buffer, so that while only the music
// sounds the game wakes a few times a second; the effects go to one with a short buffer, so that
// a sound starts within a few hundredths of a second of being asked for. Each is open only while
// it carries something (SDL keeps a thread waking for every buffer while an output is open, even
// a paused one): when its last sound ends (reported as an event that wakes the frame loop) or
// the game goes to the background, it is closed; the next sound opens it again before it
// starts. Internal to the SDL backend.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/backend/sdl/AudioOutput.h"
#include "engine/backend/sdl/SoundClip.h"

namespace eng::sdl {

class SdlAudioDevice : public AudioDevice {
  public:
    // Frames in a buffer of the music's output (about 0.37 s) and of the effects' (about 23 ms).
    static constexpr int kMusicFrames = 8192;
    static constexpr int kEffectFrames = 512;

    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Finds out whether there is a sound output (it is opened once and closed again); false
    // (with the reason) when there is none.
    bool Open(std::string* error);
    // True when there is a sound output, open now or not.
    bool IsOpen() const { return available_; }
    // True while an output is open (something sounds).
    bool DeviceOpen() const { return music_.IsOpen() || effects_.IsOpen(); }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int play) override;
    bool IsPlaying(int play) const override;

    // The SDL event type that reports a finished sound; the loop hands it to OnSoundFinished.
    static Uint32 FinishedEvent();
    // A sound has ended: an output that carries nothing more is closed.
    void OnSoundFinished();
    // In the background the outputs are closed; looping sounds start again on return.
    void SetBackground(bool background);
    // Whether the sound file at `path` decodes; false with the reason. Needs no sound output.
    static bool CheckFile(const std::string& path, std::string* error);
    // How long `clip` plays; 0 when it cannot be read or there is no sound output.
    double ClipSeconds(const std::string& clip);
    // The longest time from the request of `play` to its first sample leaving the sound card,
    // by its output's count of frames: the frames mixed before it began, plus the buffer being
    // played when it was asked for and the one it was mixed into. Negative until it has begun.
    double StartLatencySeconds(int play) const;

  private:
    struct Request {
        int play = 0;
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
    };

    std::shared_ptr<const SoundClip> Clip(const std::string& clip);
    // The voice for `request`, its sound read or opened; false when it cannot be.
    bool MakeVoice(const Request& request, SoundMixer::Voice& voice);
    int Start(const Request& request);
    // Opens `output`, once `other` has let go of the sound card if the driver needs that.
    bool OpenOutput(AudioOutput& output, AudioOutput& other, std::string* error);
    void ReportUnreadable(const std::string& clip, const std::string& path, const std::string& why);

    bool available_ = false;
    bool background_ = false;
    int nextPlay_ = 1;
    AudioOutput music_;
    AudioOutput effects_;
    std::map<int, Request> playing_;  // what was started on an output, by play
    std::vector<Request> suspended_;  // loops to start again when the game comes back
    std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::map<std::string, bool> reported_;
};

}  // namespace eng::sdl
