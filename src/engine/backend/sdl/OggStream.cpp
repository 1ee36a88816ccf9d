/*
 * Decodes an Ogg Vorbis file piece by piece with vorbisfile and hands out 16-bit samples in the
 * mixing format. Open checks the file, sets up an SDL_AudioStream when the rate or channel count
 * differs, and proves that samples come out before it rewinds. Read then pulls pieces through
 * Decode, which hides the loop point, either straight into the caller's buffer or by way of the
 * converter. Once `ended_` is set, Read gives no more samples.
 */
#include "engine/backend/sdl/OggStream.h"

#include "engine/backend/sdl/SoundFormat.h"

namespace eng::sdl {
namespace {
constexpr int kPieceBytes = 4096;
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

const char* Reason(int code) {
    switch (code) {
        case OV_EREAD:
            return "the file cannot be read";
        case OV_ENOTVORBIS:
            return "the file is not Ogg Vorbis";
        case OV_EVERSION:
            return "the Vorbis version is not supported";
        case OV_EBADHEADER:
            return "the Vorbis header is damaged";
        default:
            return "the file does not decode";
    }
}
}  // namespace

OggStream::~OggStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    // Open also drops half-built streams, so `file_` is cleared only if ov_fopen succeeded.
    if (opened_) ov_clear(&file_);
}

std::unique_ptr<OggStream> OggStream::Open(const std::string& path, bool loop, std::string* error) {
    std::unique_ptr<OggStream> stream(new OggStream());
    if (const int code = ov_fopen(path.c_str(), &stream->file_); code != 0) {
        if (error) *error = Reason(code);
        return nullptr;
    }
    stream->opened_ = true;
    stream->loop_ = loop;
    const vorbis_info* info = ov_info(&stream->file_, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        if (error) *error = "the file holds no sound";
        return nullptr;
    }
    if (info->channels != SoundFormat::kChannels || info->rate != SoundFormat::kRate) {
        stream->convert_ =
            SDL_NewAudioStream(AUDIO_S16SYS, Uint8(info->channels), int(info->rate),
                               SoundFormat::kSample, SoundFormat::kChannels, SoundFormat::kRate);
        if (!stream->convert_) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
    }
    stream->decoded_.resize(kPieceBytes);
    // The first samples must decode: a file cut short after its headers is told now, not
    // discovered as silence later.
    std::int16_t probe[64];
    if (stream->Read(probe, 64) <= 0) {
        if (error) *error = "the file holds no sound that decodes";
        return nullptr;
    }
    // Undoes the probe: back to the first sample, with nothing left over in the converter.
    // `ended_` must be reset as well, since a file of 40 frames that does not loop ends within the
    // probe's 64 and would otherwise never play.
    ov_pcm_seek(&stream->file_, 0);
    if (stream->convert_) SDL_AudioStreamClear(stream->convert_);
    stream->ended_ = false;
    return stream;
}

double OggStream::Seconds(const std::string& path) {
    OggVorbis_File file{};
    if (ov_fopen(path.c_str(), &file) != 0) return 0.0;
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    // ov_time_total gives a negative code when the length cannot be told; that becomes 0 too.
    return seconds > 0.0 ? seconds : 0.0;
}

long OggStream::Decode(char* bytes, int length) {
    int section = 0;
    // The 2 and the 1 ask for 16-bit signed samples. ov_read may give fewer bytes than `length`,
    // so callers must go by what it returns.
    long got = ov_read(&file_, bytes, length, kBigEndian, 2, 1, &section);
    if (got == 0 && loop_) {
        // The end of the loop: the file again from its first sample.
        if (ov_pcm_seek(&file_, 0) != 0) return -1;
        // If this gives 0 again the file has no samples, and the 0 goes back to the caller as an
        // end, not into an endless loop.
        got = ov_read(&file_, bytes, length, kBigEndian, 2, 1, &section);
    }
    // A hole in the data (OV_HOLE) is passed over; any other fault ends the stream.
    if (got == OV_HOLE) return Decode(bytes, length);
    return got;
}

// Counts in bytes inside and in frames outside. The converter is drained before it is fed again,
// so it holds little more than one decoded piece at a time.
int OggStream::Read(std::int16_t* out, int frames) {
    const int frameBytes = int(sizeof(std::int16_t)) * SoundFormat::kChannels;
    char* to = reinterpret_cast<char*>(out);
    int want = frames * frameBytes;
    int done = 0;
    while (done < want && !ended_) {
        if (!convert_) {
            const long got = Decode(to + done, want - done);
            if (got <= 0) {
                ended_ = true;
                break;
            }
            done += int(got);
            continue;
        }
        if (const int ready = SDL_AudioStreamAvailable(convert_); ready > 0) {
            const int got = SDL_AudioStreamGet(convert_, to + done, want - done);
            if (got < 0) {
                ended_ = true;
                break;
            }
            done += got;
            continue;
        }
        const long got = Decode(decoded_.data(), int(decoded_.size()));
        if (got <= 0) {
            // The resampler holds back some samples until it is flushed. What the flush frees is
            // read in the next rounds, and the stream ends only when a flush brings nothing more.
            SDL_AudioStreamFlush(convert_);
            if (SDL_AudioStreamAvailable(convert_) <= 0) ended_ = true;
            continue;
        }
        if (SDL_AudioStreamPut(convert_, decoded_.data(), int(got)) != 0) ended_ = true;
    }
    return done / frameBytes;
}

}  // namespace eng::sdl
