/*
 * Passes play, stop and query calls to the device that is set, through one state shared by the
 * whole process. Without a device Play returns -1, which Stop and IsPlaying ignore, so callers can
 * hand back a channel unchecked.
 */
#include "engine/Audio.h"

namespace eng {
namespace {
struct AudioState {
    AudioDevice* device = nullptr;
    std::function<void(const std::string&)> observer;
    Audio::Output output = Audio::Output::unknown;
};
AudioState& State() {
    static AudioState state;
    return state;
}
}  // namespace

void Audio::SetOutput(Output output) {
    // Independent of the device: neither setter changes the other's value.
    State().output = output;
}

Audio::Output Audio::OutputState() {
    return State().output;
}

void Audio::SetDevice(AudioDevice* device) {
    // The pointer is only borrowed, so the device's owner must set null here before destroying it.
    State().device = device;
}

AudioDevice* Audio::Device() {
    return State().device;
}

void Audio::SetPlayObserver(std::function<void(const std::string& clip)> observer) {
    State().observer = std::move(observer);
}

int Audio::Play(const std::string& clip, bool loop, float volume) {
    if (State().observer) State().observer(clip);
    AudioDevice* device = State().device;
    return device ? device->Play(clip, loop, volume) : -1;
}

void Audio::Stop(int channel) {
    if (channel >= 0 && State().device) State().device->Stop(channel);
}

bool Audio::IsPlaying(int channel) {
    return channel >= 0 && State().device && State().device->IsPlaying(channel);
}

}  // namespace eng
