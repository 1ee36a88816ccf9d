#include "engine/backend/sdl/SdlAudioDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace eng::sdl {
namespace {
constexpr int kChannels = 16;

void IgnoreAlsaComplaint(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card libasound writes a page of its own complaints to stderr
// while SDL probes it. The game says once, in its own words, that sound is off; so the library
// SDL is about to load gets a handler that keeps quiet. The handle stays open so the handler
// stays in place.
void QuietAlsa() {
    static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* symbol = dlsym(library, "snd_lib_error_set_handler");
    if (!symbol) return;
    SetHandler set;
    std::memcpy(&set, &symbol, sizeof set);
    set(&IgnoreAlsaComplaint);
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(std::string* error) {
    if (open_) return true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound system: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelPlay_.assign(kChannels, 0);
    // SDL_mixer keeps its device id to itself; it is the one output device that is playing.
    for (SDL_AudioDeviceID id = 1; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
            device_ = id;
            break;
        }
    SetDevicePaused(true);
    return true;
}

void SdlAudioDevice::SetDevicePaused(bool paused) {
    if (!device_ || paused == paused_) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    paused_ = paused;
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    const std::string path = Assets::Resolve(clip);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        log::Error("Sound '", clip, "' could not be loaded from ", path, ": ", Mix_GetError());
    chunks_[clip] = chunk;
    return chunk;
}

double SdlAudioDevice::ClipSeconds(const std::string& clip) {
    if (!open_) return 0.0;
    Mix_Chunk* chunk = Chunk(clip);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0) return 0.0;
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return double(chunk->alen) / bytesPerSecond;
}

int SdlAudioDevice::Play(const std::string& clip, bool loop, float volume) {
    if (!open_) return -1;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= int(channelPlay_.size())) return -1;
    Mix_Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    SetDevicePaused(false);
    const int play = nextPlay_++;
    channelPlay_[std::size_t(channel)] = play;
    return play;
}

int SdlAudioDevice::ChannelOf(int play) const {
    // A channel is reused by later sounds: it belongs to `play` only while it carries it.
    for (std::size_t c = 0; c < channelPlay_.size(); ++c)
        if (channelPlay_[c] == play && Mix_Playing(int(c))) return int(c);
    return -1;
}

void SdlAudioDevice::Stop(int play) {
    if (!open_ || play <= 0) return;
    if (const int channel = ChannelOf(play); channel >= 0) {
        Mix_HaltChannel(channel);
        channelPlay_[std::size_t(channel)] = 0;
    }
}

bool SdlAudioDevice::IsPlaying(int play) const {
    return open_ && play > 0 && ChannelOf(play) >= 0;
}

bool SdlAudioDevice::NeedsAttention() {
    if (!open_ || paused_) return false;
    if (Mix_Playing(-1) > 0) return true;
    SetDevicePaused(true);
    return false;
}

}  // namespace eng::sdl
