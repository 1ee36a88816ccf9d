#include "engine/backend/sdl/SdlAudioDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/backend/sdl/MixerLibrary.h"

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

// Runs on the mixer's thread (or inside a halt): only posts the news to the frame loop.
void ReportFinished(int /*channel*/) {
    SDL_Event event{};
    event.type = SdlAudioDevice::FinishedEvent();
    SDL_PushEvent(&event);
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    if (!available_) return;
    CloseDevice();
    for (auto& [clip, chunk] : chunks_)
        if (chunk) mixer_->FreeChunk(chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Uint32 SdlAudioDevice::FinishedEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool SdlAudioDevice::Open(std::string* error) {
    if (available_) return true;
    if (!(mixer_ = MixerLibrary::Get(error))) return false;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound system: ") + SDL_GetError();
        return false;
    }
    FinishedEvent();
    if (!OpenDevice(error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    available_ = true;
    CloseDevice();
    return true;
}

bool SdlAudioDevice::OpenDevice(std::string* error) {
    if (deviceOpen_) return true;
    if (mixer_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    deviceOpen_ = true;
    mixer_->AllocateChannels(kChannels);
    channels_.assign(kChannels, Playing{});
    mixer_->ChannelFinished(&ReportFinished);
    return true;
}

void SdlAudioDevice::CloseDevice() {
    if (!deviceOpen_) return;
    mixer_->ChannelFinished(nullptr);
    mixer_->HaltChannel(-1);
    mixer_->CloseAudio();
    deviceOpen_ = false;
    channels_.assign(kChannels, Playing{});
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    const std::string path = Assets::Resolve(clip);
    Mix_Chunk* chunk = mixer_->LoadWAV(path.c_str());
    if (!chunk)
        log::Error("Sound '", clip, "' could not be loaded from ", path, ": ", SDL_GetError());
    chunks_[clip] = chunk;
    return chunk;
}

double SdlAudioDevice::ClipSeconds(const std::string& clip) {
    if (!available_) return 0.0;
    // The mixer loads and measures clips in the open output's format.
    const bool wasOpen = deviceOpen_;
    if (!OpenDevice(nullptr)) return 0.0;
    Mix_Chunk* chunk = Chunk(clip);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    double seconds = 0.0;
    if (chunk && mixer_->QuerySpec(&frequency, &format, &channels) && frequency > 0)
        seconds =
            double(chunk->alen) / (double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    if (!wasOpen) OnSoundFinished();
    return seconds;
}

int SdlAudioDevice::Start(const std::string& clip, bool loop, float volume, int play) {
    std::string error;
    if (!OpenDevice(&error)) {
        log::Warning("Sound is off: ", error);
        return -1;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return -1;
    const int channel = mixer_->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= int(channels_.size())) return -1;
    mixer_->Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    channels_[std::size_t(channel)] = {play, clip, loop, volume};
    return play;
}

int SdlAudioDevice::Play(const std::string& clip, bool loop, float volume) {
    if (!available_) return -1;
    const int play = nextPlay_++;
    if (background_) {
        // Nothing sounds in the background; a loop starts when the game comes back.
        if (!loop) return -1;
        suspended_.push_back({play, clip, loop, volume});
        return play;
    }
    return Start(clip, loop, volume, play);
}

int SdlAudioDevice::ChannelOf(int play) const {
    // A channel is reused by later sounds: it belongs to `play` only while it carries it.
    if (!deviceOpen_) return -1;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].play == play && mixer_->Playing(int(c))) return int(c);
    return -1;
}

void SdlAudioDevice::Stop(int play) {
    if (!available_ || play <= 0) return;
    std::erase_if(suspended_, [play](const Playing& p) { return p.play == play; });
    if (const int channel = ChannelOf(play); channel >= 0) {
        channels_[std::size_t(channel)] = Playing{};
        mixer_->HaltChannel(channel);
    }
}

bool SdlAudioDevice::IsPlaying(int play) const {
    if (!available_ || play <= 0) return false;
    for (const Playing& p : suspended_)
        if (p.play == play) return true;
    return ChannelOf(play) >= 0;
}

void SdlAudioDevice::OnSoundFinished() {
    if (deviceOpen_ && mixer_->Playing(-1) == 0) CloseDevice();
}

void SdlAudioDevice::SetBackground(bool background) {
    if (!available_ || background == background_) return;
    background_ = background;
    if (background) {
        for (std::size_t c = 0; c < channels_.size(); ++c)
            if (channels_[c].loop && mixer_->Playing(int(c))) suspended_.push_back(channels_[c]);
        CloseDevice();
        return;
    }
    std::vector<Playing> loops;
    loops.swap(suspended_);
    for (const Playing& p : loops)
        Start(p.clip, p.loop, p.volume, p.play);
}

}  // namespace eng::sdl
