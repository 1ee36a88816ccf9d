// The game's own mixing: voices added up at their volumes and clipped, one-shots ending and
// loops wrapping, and a voice beginning in the first buffer mixed after it was asked for.
#include "engine/backend/sdl/SoundMixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace {

using eng::sdl::SoundClip;
using eng::sdl::SoundMixer;
using TempDir = testsupport::ScratchDir;

// A mono 16-bit WAV at the mixing rate holding `samples`.
std::shared_ptr<const SoundClip> ClipOf(const std::vector<std::int16_t>& samples,
                                        const std::string& path) {
    // Two bytes per sample; this size goes into both the RIFF header and the data chunk's header.
    const auto bytes = std::uint32_t(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes, so 36 is "WAVE" (4), the whole format chunk
    // (24) and the data chunk's header (8). The integers go out in the host's byte order, which
    // fits the format on a little-endian machine.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    // 44100 is the byte rate, 22050 frames of 2 bytes each, and must change along with the sample
    // rate.
    u32(22050), u32(44100), u16(2), u16(16), out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    // Closing flushes the samples to disk before the loader opens the same path.
    out.close();
    std::string error;
    auto clip = SoundClip::Load(path, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

SoundMixer::Voice VoiceOf(int play, std::shared_ptr<const SoundClip> clip, bool loop,
                          float volume) {
    SoundMixer::Voice v;
    v.play = play;
    v.clip = std::move(clip);
    v.loop = loop;
    v.volume = volume;
    return v;
}

TEST(SoundMixer, AddsVoicesAtTheirVolumesClipsAndEndsOneShotsWhileLoopsWrap) {
    TempDir dir;
    auto loud = ClipOf({30000, 30000, -30000}, (dir.path() / "loud.wav").string());
    auto ramp = ClipOf({100, 200}, (dir.path() / "ramp.wav").string());
    SoundMixer mixer(8);
    mixer.Add(VoiceOf(1, loud, false, 1.0f));
    mixer.Add(VoiceOf(2, loud, false, 1.0f));
    mixer.Add(VoiceOf(3, ramp, true, 0.5f));
    // The 7s mark frames that Mix must leave alone: six are asked for, so the last two keep their
    // value.
    std::vector<std::int16_t> out(8, 7);
    // The third frame is -30000 - 30000 + 50 = -59950, held at -32768. From the fourth on only the
    // ramp sounds, at 100, 50, 100.
    EXPECT_TRUE(mixer.Mix(out.data(), 6)) << "the one-shots end in this buffer";
    // 30000 + 30000 + 50 clips at the top, the negative sum at the bottom; the half-volume
    // ramp loops on after the one-shots have ended.
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, 32767, -32768, 100, 50, 100, 7, 7}));
    EXPECT_FALSE(mixer.Has(1));
    EXPECT_FALSE(mixer.Has(2));
    EXPECT_TRUE(mixer.Has(3));
    EXPECT_TRUE(mixer.OnlyLoops());
    // Six frames were three whole passes of the two-sample ramp, so this buffer starts again at
    // 50. No voice ends here, hence false.
    EXPECT_FALSE(mixer.Mix(out.data(), 2));
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 100);
    EXPECT_TRUE(mixer.Remove(3));
    EXPECT_TRUE(mixer.Empty());
    EXPECT_FALSE(mixer.Remove(3));
}

TEST(SoundMixer, AVoiceBeginsInTheFirstBufferMixedAfterItWasAskedFor) {
    TempDir dir;
    // At 100 samples the clip outlasts one 64-frame buffer, so the voice is still playing when its
    // delay is read.
    auto clip = ClipOf(std::vector<std::int16_t>(100, 1000), (dir.path() / "c.wav").string());
    SoundMixer mixer(64);
    std::vector<std::int16_t> out(64);
    // A buffer mixed with no voices still counts towards FramesMixed, which reaches 128 below.
    mixer.Mix(out.data(), 64);
    mixer.Add(VoiceOf(5, clip, false, 1.0f));
    EXPECT_EQ(mixer.StartDelay(5), -1) << "not mixed yet";
    mixer.Mix(out.data(), 64);
    EXPECT_EQ(mixer.StartDelay(5), 0);
    EXPECT_EQ(out[0], 1000) << "from the buffer's first frame";
    EXPECT_EQ(mixer.FramesMixed(), 128u);
}

TEST(SoundMixer, AMusicStreamLoopsWithoutEndingAndAClipThatIsNoSoundIsRefused) {
    std::string error;
    const std::string music = std::string(KINROW_TEST_SOURCE_DIR) + "/assets/sounds/music.ogg";
    auto stream = eng::sdl::OggStream::Open(music, true, &error);
    ASSERT_TRUE(stream) << error;
    const double seconds = eng::sdl::OggStream::Seconds(music);
    // One extra second of samples makes the reads cross the end of the file.
    ASSERT_GT(seconds, 1.0);
    // Past the end of the file the loop goes on from its start.
    const int total = int(seconds * 22050) + 22050;
    std::vector<std::int16_t> piece(4096);
    int read = 0;
    while (read < total) {
        const int got = stream->Read(piece.data(), 4096);
        // A short read at the wrap would fail here, and a read of 0 stops the test instead of
        // looping for ever.
        ASSERT_EQ(got, 4096);
        read += got;
    }

    TempDir dir;
    const std::string cut = (dir.path() / "cut.ogg").string();
    {
        std::ifstream in(music, std::ios::binary);
        std::vector<char> head(100);
        in.read(head.data(), 100);
        std::ofstream(cut, std::ios::binary).write(head.data(), 100);
    }
    // The message is checked before Load, which is given the same string.
    EXPECT_FALSE(eng::sdl::OggStream::Open(cut, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SoundClip::Load(cut, &error)) << "not a WAV file either";
}

}  // namespace
