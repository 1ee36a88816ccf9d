#pragma once
// The one format every sound is mixed in: 16-bit signed samples in the machine's byte order,
// mono, 22050 frames a second, the format the game's own sounds are made in (a clip in another
// format is converted once, when it is loaded). SDL converts to what the sound card takes.
// Internal to the SDL backend.
#include <SDL.h>

namespace eng::sdl {

struct SoundFormat {
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 1;
    static constexpr SDL_AudioFormat kSample = AUDIO_S16SYS;
};

}  // namespace eng::sdl
