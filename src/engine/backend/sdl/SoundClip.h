#pragma once
// A short sound held whole in memory in the mixing format (SoundFormat), read from a WAV file
// by SDL itself. Internal to the SDL backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::sdl {

class SoundClip {
  public:
    // The clip in the WAV file at `path`, converted to the mixing format; null (with the reason)
    // when the file cannot be read or holds no sound.
    static std::shared_ptr<const SoundClip> Load(const std::string& path, std::string* error);

    const std::vector<std::int16_t>& Samples() const { return samples_; }
    std::size_t Frames() const { return samples_.size(); }
    double Seconds() const;

  private:
    std::vector<std::int16_t> samples_;
};

}  // namespace eng::sdl
