#include "engine/backend/sdl/SdlAudioDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/backend/sdl/OggStream.h"
#include "engine/backend/sdl/SoundFormat.h"

namespace eng::sdl {
namespace {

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

// Runs on an output's thread: only posts the news to the frame loop.
void ReportFinished() {
    SDL_Event event{};
    event.type = SdlAudioDevice::FinishedEvent();
    SDL_PushEvent(&event);
}

bool IsOgg(const std::string& clip) {
    const std::string tail = ".ogg";
    return clip.size() >= tail.size() &&
           std::equal(tail.rbegin(), tail.rend(), clip.rbegin(),
                      [](char a, char b) { return a == std::tolower((unsigned char)b); });
}

}  // namespace

SdlAudioDevice::SdlAudioDevice()
    : music_(kMusicFrames, &ReportFinished), effects_(kEffectFrames, &ReportFinished) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (!available_) return;
    music_.Shutdown();
    effects_.Shutdown();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Uint32 SdlAudioDevice::FinishedEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool SdlAudioDevice::Open(std::string* error) {
    if (available_) return true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound system: ") + SDL_GetError();
        return false;
    }
    FinishedEvent();
    if (!effects_.Open(error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    available_ = true;
    effects_.Close();
    return true;
}

void SdlAudioDevice::ReportUnreadable(const std::string& clip, const std::string& path,
                                      const std::string& why) {
    if (reported_[clip]) return;
    reported_[clip] = true;
    log::Error("Sound '", clip, "' could not be loaded from ", path, ": ", why);
}

std::shared_ptr<const SoundClip> SdlAudioDevice::Clip(const std::string& clip) {
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    const std::string path = Assets::Resolve(clip);
    std::string why;
    std::shared_ptr<const SoundClip> loaded = SoundClip::Load(path, &why);
    if (!loaded) ReportUnreadable(clip, path, why);
    clips_[clip] = loaded;
    return loaded;
}

bool SdlAudioDevice::MakeVoice(const Request& request, SoundMixer::Voice& voice) {
    voice.play = request.play;
    voice.loop = request.loop;
    voice.volume = request.volume;
    if (!IsOgg(request.clip)) return (voice.clip = Clip(request.clip)) != nullptr;
    const std::string path = Assets::Resolve(request.clip);
    std::string why;
    voice.stream = OggStream::Open(path, request.loop, &why);
    if (!voice.stream) ReportUnreadable(request.clip, path, why);
    return voice.stream != nullptr;
}

bool SdlAudioDevice::OpenOutput(AudioOutput& output, AudioOutput& other, std::string* error) {
    if (output.Open(error)) return true;
    // A driver that takes one output at a time refuses while another is still closing.
    if (other.IsOpen()) return false;
    output.JoinCloser();
    other.JoinCloser();
    return output.Open(error);
}

int SdlAudioDevice::Start(const Request& request) {
    SoundMixer::Voice voice;
    if (!MakeVoice(request, voice)) return -1;
    // Loops (the music) go to the long buffer, effects to the short one; when one output cannot
    // be opened, a sound goes to the other if that is open.
    AudioOutput* output = request.loop ? &music_ : &effects_;
    AudioOutput* other = request.loop ? &effects_ : &music_;
    std::string error;
    if (!OpenOutput(*output, *other, &error)) {
        if (!other->IsOpen()) {
            log::Warning("Sound is off: ", error);
            return -1;
        }
        output = other;
    }
    output->WithMixer([&](SoundMixer& mixer) { mixer.Add(std::move(voice)); });
    playing_[request.play] = request;
    return request.play;
}

int SdlAudioDevice::Play(const std::string& clip, bool loop, float volume) {
    if (!available_) return -1;
    const Request request{nextPlay_++, clip, loop, volume};
    if (background_) {
        // Nothing sounds in the background; a loop starts when the game comes back.
        if (!loop) return -1;
        suspended_.push_back(request);
        return request.play;
    }
    return Start(request);
}

void SdlAudioDevice::Stop(int play) {
    if (!available_ || play <= 0) return;
    std::erase_if(suspended_, [play](const Request& r) { return r.play == play; });
    playing_.erase(play);
    for (AudioOutput* output : {&music_, &effects_}) {
        if (!output->IsOpen()) continue;
        const bool emptied = output->WithMixer(
            [play](SoundMixer& mixer) { return mixer.Remove(play) && mixer.Empty(); });
        // The frame loop closes the output, as it does when a sound ends by itself.
        if (emptied) ReportFinished();
    }
}

bool SdlAudioDevice::IsPlaying(int play) const {
    if (!available_ || play <= 0) return false;
    for (const Request& r : suspended_)
        if (r.play == play) return true;
    for (const AudioOutput* output : {&music_, &effects_})
        if (output->IsOpen() &&
            output->WithMixer([play](const SoundMixer& mixer) { return mixer.Has(play); }))
            return true;
    return false;
}

double SdlAudioDevice::StartLatencySeconds(int play) const {
    for (const AudioOutput* output : {&music_, &effects_}) {
        const std::int64_t delay =
            output->WithMixer([play](const SoundMixer& mixer) { return mixer.StartDelay(play); });
        if (delay >= 0)
            return double(delay + 2 * output->BufferFrames()) / double(SoundFormat::kRate);
    }
    return -1.0;
}

void SdlAudioDevice::OnSoundFinished() {
    for (AudioOutput* output : {&music_, &effects_})
        if (output->IsOpen() &&
            output->WithMixer([](const SoundMixer& mixer) { return mixer.Empty(); }))
            output->Close();
    // On a driver that takes one output at a time the music may have joined the effects' short
    // buffer; once the effects are over it moves back to the long one.
    if (effects_.IsOpen() && !music_.IsOpen() &&
        effects_.WithMixer([](const SoundMixer& mixer) { return mixer.OnlyLoops(); })) {
        std::vector<SoundMixer::Voice> loops =
            effects_.WithMixer([](SoundMixer& mixer) { return mixer.TakeLoops(); });
        effects_.Shutdown();
        std::string error;
        AudioOutput& target = music_.Open(&error) ? music_ : effects_;
        if (target.Open(&error))
            target.WithMixer([&](SoundMixer& mixer) {
                for (SoundMixer::Voice& loop : loops)
                    mixer.Add(std::move(loop));
            });
    }
    std::erase_if(playing_, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

void SdlAudioDevice::SetBackground(bool background) {
    if (!available_ || background == background_) return;
    background_ = background;
    if (background) {
        for (AudioOutput* output : {&music_, &effects_}) {
            if (!output->IsOpen()) continue;
            const std::vector<SoundMixer::Voice> loops =
                output->WithMixer([](SoundMixer& mixer) { return mixer.TakeLoops(); });
            for (const SoundMixer::Voice& loop : loops)
                if (auto it = playing_.find(loop.play); it != playing_.end())
                    suspended_.push_back(it->second);
            output->Close();
        }
        playing_.clear();
        return;
    }
    std::vector<Request> loops;
    loops.swap(suspended_);
    for (const Request& r : loops)
        Start(r);
}

bool SdlAudioDevice::CheckFile(const std::string& path, std::string* error) {
    if (IsOgg(path)) return OggStream::Open(path, false, error) != nullptr;
    return SoundClip::Load(path, error) != nullptr;
}

double SdlAudioDevice::ClipSeconds(const std::string& clip) {
    if (!available_) return 0.0;
    if (IsOgg(clip)) return OggStream::Seconds(Assets::Resolve(clip));
    const std::shared_ptr<const SoundClip> loaded = Clip(clip);
    return loaded ? loaded->Seconds() : 0.0;
}

}  // namespace eng::sdl
