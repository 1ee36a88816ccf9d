/*
 * Opens an SDL device whose callback, Fill, pulls sound from the mixer on SDL's own thread. The
 * mixer and the live flag are shared with that thread under one mutex. Close hands the device to a
 * helper thread, which Open clears away once finished and Shutdown waits for.
 */
#include "engine/backend/sdl/AudioOutput.h"

#include "engine/backend/sdl/SoundFormat.h"

namespace eng::sdl {

AudioOutput::AudioOutput(int frames, std::function<void()> onEnded)
    : frames_(frames), onEnded_(std::move(onEnded)), mixer_(frames) {}

AudioOutput::~AudioOutput() {
    Shutdown();
}

void AudioOutput::Shutdown() {
    // Close comes first because it adds the thread JoinCloser waits for. After both, no callback
    // can still reach this object's mixer or mutex, so destruction can go on.
    Close();
    JoinCloser();
}

void AudioOutput::JoinCloser() {
    for (Closer& closer : closers_)
        closer.thread.join();
    closers_.clear();
}

bool AudioOutput::Open(std::string* error) {
    if (device_) return true;
    // Devices that have gone are forgotten; one still going is left to finish.
    std::erase_if(closers_, [](Closer& closer) {
        // The flag is set as the thread's last act, so the join below hardly waits.
        if (!closer.done->load()) return false;
        closer.thread.join();
        return true;
    });
    SDL_AudioSpec want{};
    want.freq = SoundFormat::kRate;
    want.format = SoundFormat::kSample;
    want.channels = SoundFormat::kChannels;
    want.samples = Uint16(frames_);
    want.callback = &AudioOutput::Fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    {
        // Set before the device exists, so its very first callback already finds the output live.
        std::lock_guard<std::mutex> lock(mixing_);
        live_ = true;
    }
    // SDL converts to what the sound card takes, so the mixer always sees its own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        std::lock_guard<std::mutex> lock(mixing_);
        live_ = false;
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Close() {
    if (!device_) return;
    const SDL_AudioDeviceID device = device_;
    device_ = 0;
    {
        std::lock_guard<std::mutex> lock(mixing_);
        live_ = false;
        mixer_.TakeLoops();
    }
    // Shared ownership keeps the flag valid for both the thread and the list entry, even when the
    // vector moves its entries.
    auto done = std::make_shared<std::atomic<bool>>(false);
    closers_.push_back({std::thread([device, done] {
                            SDL_CloseAudioDevice(device);
                            done->store(true);
                        }),
                        done});
}

void AudioOutput::Fill(void* self, Uint8* stream, int length) {
    auto* output = static_cast<AudioOutput*>(self);
    // SDL gives the length in bytes; with two channels, 4096 bytes would be 1024 frames.
    const int frames = length / int(sizeof(std::int16_t) * SoundFormat::kChannels);
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(output->mixing_);
        if (!output->live_) {
            SDL_memset(stream, 0, std::size_t(length));
            return;
        }
        ended = output->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
    }
    // Called after the lock is released, so the callback may use WithMixer without deadlocking on
    // the same mutex.
    if (ended && output->onEnded_) output->onEnded_();
}

}  // namespace eng::sdl
