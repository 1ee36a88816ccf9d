/*
 * Reads a whole WAV file through SDL, converts it to the mixing format and keeps the result as
 * 16-bit samples. Load copies SDL's buffer into one of its own, converts it there in place, then
 * copies the converted bytes into the clip. Each failure gives null, with the reason when the
 * caller passed somewhere to put it.
 */
#include "engine/backend/sdl/SoundClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/backend/sdl/SoundFormat.h"

namespace eng::sdl {

std::shared_ptr<const SoundClip> SoundClip::Load(const std::string& path, std::string* error) {
    // A file cut short is refused, not played as far as it goes.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    const int built =
        SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, SoundFormat::kSample,
                          SoundFormat::kChannels, SoundFormat::kRate);
    if (built < 0) {
        if (error) *error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL_ConvertAudio works in place, so the buffer is len_mult times the file's data to hold the
    // largest intermediate step.
    std::vector<Uint8> bytes(std::size_t(length) * std::size_t(cvt.len_mult));
    if (!bytes.empty()) std::memcpy(bytes.data(), data, length);
    SDL_FreeWAV(data);
    if (built > 0) {
        cvt.buf = bytes.data();
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        length = Uint32(cvt.len_cvt);
    }
    auto clip = std::make_shared<SoundClip>();
    // Whole samples only: 5 bytes would give 2, and the odd byte is dropped.
    clip->samples_.resize(length / sizeof(std::int16_t));
    if (clip->samples_.empty()) {
        if (error) *error = "the file holds no sound";
        return nullptr;
    }
    std::memcpy(clip->samples_.data(), bytes.data(), clip->samples_.size() * sizeof(std::int16_t));
    return clip;
}

double SoundClip::Seconds() const {
    return double(Frames()) / SoundFormat::kRate;
}

}  // namespace eng::sdl
