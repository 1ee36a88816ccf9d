/*
 * Sums the sounding voices into 32-bit totals, then scales and clamps them to 16-bit output. Add,
 * Remove and TakeLoops change the list of voices that Mix walks; Mix drops those that end. A
 * running count of mixed frames stamps a voice when it is added and again when it first sounds,
 * and StartDelay answers from the difference.
 */
#include "engine/backend/sdl/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SoundFormat.h"

namespace eng::sdl {
namespace {
constexpr int kUnity = 256;  // the gain of full volume
constexpr std::size_t kVoiceRoom = 16;
}  // namespace

SoundMixer::SoundMixer(int frames) {
    const std::size_t samples = std::size_t(std::max(0, frames)) * SoundFormat::kChannels;
    sum_.resize(samples);
    piece_.resize(samples);
    voices_.reserve(kVoiceRoom);
}

void SoundMixer::Add(Voice voice) {
    Sounding s;
    s.voice = std::move(voice);
    s.requested = mixed_;
    voices_.push_back(std::move(s));
}

bool SoundMixer::Remove(int play) {
    const std::size_t before = voices_.size();
    std::erase_if(voices_, [play](const Sounding& s) { return s.voice.play == play; });
    return voices_.size() != before;
}

bool SoundMixer::Has(int play) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [play](const Sounding& s) { return s.voice.play == play; });
}

bool SoundMixer::OnlyLoops() const {
    return !voices_.empty() && std::all_of(voices_.begin(), voices_.end(),
                                           [](const Sounding& s) { return s.voice.loop; });
}

std::vector<SoundMixer::Voice> SoundMixer::TakeLoops() {
    std::vector<Voice> loops;
    for (Sounding& s : voices_)
        if (s.voice.loop) loops.push_back(std::move(s.voice));
    voices_.clear();
    return loops;
}

std::int64_t SoundMixer::StartDelay(int play) const {
    // Unused entries of starts_ hold play 0, so only a play above 0 can match.
    for (const auto& [who, delay] : starts_)
        if (who == play && play > 0) return delay;
    return -1;
}

void SoundMixer::Began(Sounding& s) {
    s.begun = true;
    // mixed_ has not yet advanced for the current buffer, so a voice added just before it gets
    // delay 0. The ring keeps 16 starts; the 17th overwrites the first.
    starts_[nextStart_] = {s.voice.play, std::int64_t(mixed_ - s.requested)};
    nextStart_ = (nextStart_ + 1) % starts_.size();
}

bool SoundMixer::Mix(std::int16_t* out, int frames) {
    const std::size_t samples =
        std::min(sum_.size(), std::size_t(std::max(0, frames)) * SoundFormat::kChannels);
    std::fill(sum_.begin(), sum_.begin() + std::ptrdiff_t(samples), 0);
    bool ended = false;
    for (Sounding& s : voices_) {
        if (!s.begun) Began(s);
        // Volume 0.5 gives gain 128. One voice adds at most 32768 * 256 = 2^23 to a sum, so the
        // 32-bit sums have room for 255 voices at full scale.
        const int gain = int(std::lround(std::clamp(s.voice.volume, 0.0f, 1.0f) * kUnity));
        std::size_t filled = 0;
        if (s.voice.stream) {
            filled = std::size_t(s.voice.stream->Read(piece_.data(),
                                                      int(samples / SoundFormat::kChannels))) *
                     SoundFormat::kChannels;
            for (std::size_t i = 0; i < filled; ++i)
                sum_[i] += piece_[i] * gain;
            if (filled < samples) s.done = true;
        } else if (s.voice.clip) {
            const std::vector<std::int16_t>& data = s.voice.clip->Samples();
            // One buffer may take several rounds of a short looping clip: 100 frames of a 40-frame
            // clip copy 40, 40 and 20. The clip must not be empty, or a loop would never advance;
            // SoundClip::Load refuses such files.
            while (filled < samples) {
                const std::size_t n = std::min(samples - filled, data.size() - s.position);
                for (std::size_t i = 0; i < n; ++i)
                    sum_[filled + i] += data[s.position + i] * gain;
                filled += n;
                s.position += n;
                if (s.position < data.size()) continue;
                if (!s.voice.loop) {
                    s.done = true;
                    break;
                }
                s.position = 0;
            }
        }
    }
    const std::size_t before = voices_.size();
    std::erase_if(voices_, [](const Sounding& s) { return s.done; });
    ended = voices_.size() != before;
    // Two voices at 30000 and full volume sum to 15360000, which is 60000 after the division and
    // is clamped to 32767.
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = std::int16_t(std::clamp(sum_[i] / kUnity, -32768, 32767));
    // Frames beyond the room made at construction are silent but still count in mixed_.
    std::fill(out + samples, out + std::size_t(std::max(0, frames)) * SoundFormat::kChannels,
              std::int16_t(0));
    mixed_ += std::uint64_t(std::max(0, frames));
    return ended;
}

}  // namespace eng::sdl
