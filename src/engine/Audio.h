#pragma once
// Sounds: the backend's AudioDevice plays clips that AudioSource components (or code) ask for.
// Without a device (tests, headless, no sound card) a play is harmless and silent.
#include <cstdint>
#include <functional>
#include <string>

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
    // Whether sound can be heard: not known yet (before the window has looked for an output,
    // and always when running headless), an output in use, or none found.
    enum class Output { unknown, ready, missing };
    static void SetOutput(Output output);
    static Output OutputState();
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

}  // namespace eng
