#pragma once
// Music read from an Ogg Vorbis file as it plays, a buffer at a time, never whole: the decoder
// holds a few kilobytes where the decoded loop would take megabytes. Looping starts the file
// again from its first sample. A file in another rate or channel count than the mixing format
// is converted as it is read. Internal to the SDL backend.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::sdl {

class OggStream {
  public:
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // The stream of the file at `path`, positioned at its start; null (with the reason) when the
    // file is not Ogg Vorbis or its first samples do not decode.
    static std::unique_ptr<OggStream> Open(const std::string& path, bool loop, std::string* error);
    // How long the file at `path` plays, in seconds; 0 when it cannot be read.
    static double Seconds(const std::string& path);

    // Reads up to `frames` frames in the mixing format into `out`; fewer only at the end of a
    // stream that does not loop (or of one that stops decoding).
    int Read(std::int16_t* out, int frames);

  private:
    OggStream() = default;
    // Decodes the next piece of the file into `bytes`; 0 at its end, negative on a fault.
    long Decode(char* bytes, int length);

    OggVorbis_File file_{};
    bool opened_ = false;
    bool loop_ = false;
    bool ended_ = false;
    SDL_AudioStream* convert_ = nullptr;  // null when the file is in the mixing format
    std::vector<char> decoded_;           // a piece of the file, before it is converted
};

}  // namespace eng::sdl
