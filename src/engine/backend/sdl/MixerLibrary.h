#pragma once
// SDL_mixer, loaded when the game first looks for a sound output rather than with the program.
// With the decoders it is built with, the library brings some forty others; loading them all
// before the first frame made the game start about 7 ms later, for sounds that come after it.
// Internal to the SDL backend.
#include <SDL_mixer.h>

#include <string>

namespace eng::sdl {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    // The library, loaded on the first call and kept; nullptr (with the reason) when it is not
    // installed or lacks a function the game uses.
    static const MixerLibrary* Get(std::string* error);
};

}  // namespace eng::sdl
