#pragma once
// Adds up the voices that sound at once into one buffer of the mixing format (SoundFormat):
// clips held in memory and music streamed from its file, each at its own volume, clipped to
// the sample range. It runs on the sound output's thread, under the output's lock; it allocates
// nothing while mixing. Internal to the SDL backend.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/sdl/OggStream.h"
#include "engine/backend/sdl/SoundClip.h"

namespace eng::sdl {

class SoundMixer {
  public:
    struct Voice {
        int play = 0;
        std::shared_ptr<const SoundClip> clip;  // a clip held in memory, or
        std::unique_ptr<OggStream> stream;      // music read as it plays
        bool loop = false;
        float volume = 1.0f;
    };

    // Room for voices and for mixing buffers of up to `frames` frames, made before mixing.
    explicit SoundMixer(int frames = 0);

    // The voice sounds from the next buffer mixed on.
    void Add(Voice voice);
    // Stops the voice of `play`; false when it was not sounding.
    bool Remove(int play);
    bool Has(int play) const;
    bool Empty() const { return voices_.empty(); }
    // True when something sounds and all of it loops.
    bool OnlyLoops() const;
    // Takes every looping voice out (to start again later); the others are dropped.
    std::vector<Voice> TakeLoops();

    // Mixes the next `frames` frames (at most the size given at construction) into `out`;
    // returns true when a voice ended in them.
    bool Mix(std::int16_t* out, int frames);
    // Frames mixed since the mixer was made.
    std::uint64_t FramesMixed() const { return mixed_; }
    // How many frames were mixed between the request for `play` and its first sample (0: it
    // began in the first buffer mixed after the request); -1 when it has not begun or is not
    // one of the last few voices added.
    std::int64_t StartDelay(int play) const;

  private:
    struct Sounding {
        Voice voice;
        std::size_t position = 0;     // the next frame of a clip
        std::uint64_t requested = 0;  // FramesMixed when it was added
        bool begun = false;
        bool done = false;
    };
    void Began(Sounding& s);

    std::vector<Sounding> voices_;
    std::vector<std::int32_t> sum_;
    std::vector<std::int16_t> piece_;
    std::uint64_t mixed_ = 0;
    std::array<std::pair<int, std::int64_t>, 16> starts_{};  // the last voices begun
    std::size_t nextStart_ = 0;
};

}  // namespace eng::sdl
