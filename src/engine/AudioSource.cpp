#include "engine/AudioSource.h"

#include "engine/Audio.h"

namespace eng {

void AudioSource::Play() {
    // A disabled source (or one on an inactive node) is silent.
    if (!IsActiveAndEnabled() || clip.empty()) return;
    Stop();
    channel_ = Audio::Play(clip, loop, volume);
    playing_ = true;
    awaitsDevice_ = loop && !Audio::Device();
}

void AudioSource::Stop() {
    Audio::Stop(channel_);
    channel_ = -1;
    playing_ = false;
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    // Without a device a looping source counts as sounding until stopped; a one-shot only while
    // the device says so.
    if (!Audio::Device()) return loop;
    return Audio::IsPlaying(channel_);
}

void AudioSource::OnEnable() {
    if (!playOnActivate) return;
    // Made on an active node, a source is enabled inside AddComponent, before its clip is set:
    // it then plays at its first tick, unless it is disabled before that.
    if (clip.empty())
        playPending_ = true;
    else
        Play();
}

void AudioSource::OnDisable() {
    playPending_ = false;
    Stop();
}

bool AudioSource::NeedsTick() const {
    return playPending_ || (awaitsDevice_ && playing_ && Audio::Device());
}

void AudioSource::OnTick() {
    if (playPending_) {
        playPending_ = false;
        Play();
    } else if (awaitsDevice_ && playing_ && Audio::Device()) {
        // Music that began before the sound device was opened starts sounding once it is there
        // (tried once: a device that refuses it is not asked again every frame).
        awaitsDevice_ = false;
        channel_ = Audio::Device()->Play(clip, loop, volume);
    }
}

}  // namespace eng
