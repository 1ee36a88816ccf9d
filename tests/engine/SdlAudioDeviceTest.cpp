// The sound outputs through SDL's dummy driver (one output at a time) and its disk driver (to
// /dev/null; like a desktop's sound server it takes two): open only while something sounds,
// closed by the end of the last sound (reported as an event to the frame loop) and in the
// background, a later sound starting at once, and a placing sound starting within 50 ms of being
// asked for, with the music playing or not, by the count of frames the outputs' callbacks mix.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Assets.h"
#include "engine/backend/sdl/SdlAudioDevice.h"

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    SdlAudioDeviceTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        eng::Assets::SetRoot(std::string(KINROW_TEST_SOURCE_DIR) + "/assets");
    }
    ~SdlAudioDeviceTest() override {
        eng::Assets::SetRoot(".");
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Waits (up to two seconds) for the device's report of a finished sound and hands it over,
    // as the frame loop does.
    bool DeliverFinished(eng::sdl::SdlAudioDevice& device) {
        SDL_Event event;
        const Uint32 until = SDL_GetTicks() + 2000;
        while (SDL_GetTicks() < until)
            if (SDL_WaitEventTimeout(&event, 50) &&
                event.type == eng::sdl::SdlAudioDevice::FinishedEvent()) {
                device.OnSoundFinished();
                return true;
            }
        return false;
    }
};

TEST_F(SdlAudioDeviceTest, OutputIsOpenOnlyWhileSomethingSounds) {
    eng::sdl::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(&error)) << error;
    EXPECT_TRUE(device.IsOpen());
    EXPECT_FALSE(device.DeviceOpen()) << "nothing plays yet";

    const int click = device.Play("sounds/click.wav", false, 1.0f);
    ASSERT_GT(click, 0);
    EXPECT_TRUE(device.DeviceOpen());
    EXPECT_TRUE(device.IsPlaying(click));
    ASSERT_TRUE(DeliverFinished(device));
    EXPECT_FALSE(device.IsPlaying(click));
    EXPECT_FALSE(device.DeviceOpen()) << "the last sound ended";

    // A later sound starts at once, on a freshly opened output.
    const int again = device.Play("sounds/click.wav", false, 1.0f);
    EXPECT_TRUE(device.IsPlaying(again));
    device.Stop(again);
    EXPECT_FALSE(device.IsPlaying(again));
    ASSERT_TRUE(DeliverFinished(device));
    EXPECT_FALSE(device.DeviceOpen());
}

TEST_F(SdlAudioDeviceTest, BackgroundClosesTheOutputAndMusicResumesOnReturn) {
    eng::sdl::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(&error)) << error;
    const int music = device.Play("sounds/click.wav", true, 0.5f);
    ASSERT_GT(music, 0);
    device.SetBackground(true);
    EXPECT_FALSE(device.DeviceOpen());
    EXPECT_TRUE(device.IsPlaying(music)) << "the loop is only held";
    EXPECT_EQ(device.Play("sounds/click.wav", false, 1.0f), -1) << "no sound in the background";
    device.SetBackground(false);
    EXPECT_TRUE(device.DeviceOpen());
    EXPECT_TRUE(device.IsPlaying(music));
    device.Stop(music);
    EXPECT_FALSE(device.IsPlaying(music));
}

// Waits (up to two seconds) until an output's callback has mixed the first samples of `play`,
// and returns how late they leave the sound card at most.
double StartLatency(const eng::sdl::SdlAudioDevice& device, int play) {
    const Uint32 until = SDL_GetTicks() + 2000;
    double latency = device.StartLatencySeconds(play);
    while (latency < 0.0 && SDL_GetTicks() < until) {
        SDL_Delay(2);
        latency = device.StartLatencySeconds(play);
    }
    return latency;
}

struct LatencyCase {
    const char* driver;
    bool music;
};

void PrintTo(const LatencyCase& c, std::ostream* os) {
    *os << c.driver << (c.music ? " with music" : " alone");
}

class PlacingSound : public SdlAudioDeviceTest,
                     public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(PlacingSound, StartsWithin50MsOfTheRequest) {
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    eng::sdl::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(&error)) << error;
    if (GetParam().music) {
        const int music = device.Play("sounds/music.ogg", true, 0.5f);
        ASSERT_GT(music, 0);
        ASSERT_GE(StartLatency(device, music), 0.0) << "the music plays";
    }
    for (int i = 0; i < 3; ++i) {
        const int place = device.Play("sounds/place.wav", false, 1.0f);
        ASSERT_GT(place, 0);
        const double latency = StartLatency(device, place);
        ASSERT_GE(latency, 0.0) << "the sound was mixed";
        EXPECT_LE(latency, 0.050);
        SDL_Delay(30);
    }
}

INSTANTIATE_TEST_SUITE_P(SdlAudioDevice, PlacingSound,
                         ::testing::Values(LatencyCase{"dummy", false}, LatencyCase{"disk", false},
                                           LatencyCase{"disk", true}),
                         [](const auto& info) {
                             return std::string(info.param.driver) +
                                    (info.param.music ? "WithMusic" : "Alone");
                         });

TEST_F(SdlAudioDeviceTest, MusicAloneSoundsOnTheLongBufferAndEffectsOnTheShortOne) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    eng::sdl::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(&error)) << error;
    const int music = device.Play("sounds/music.ogg", true, 0.5f);
    // The long buffer: at most 12 wake-ups a second while only the music sounds.
    const double musicLatency = StartLatency(device, music);
    EXPECT_DOUBLE_EQ(musicLatency, 2.0 * eng::sdl::SdlAudioDevice::kMusicFrames / 22050.0);
    EXPECT_LE(22050.0 / eng::sdl::SdlAudioDevice::kMusicFrames, 12.0);
    const int click = device.Play("sounds/click.wav", false, 1.0f);
    EXPECT_LE(StartLatency(device, click), 0.050);
    ASSERT_TRUE(DeliverFinished(device));
    EXPECT_FALSE(device.IsPlaying(click));
    EXPECT_TRUE(device.IsPlaying(music)) << "the end of an effect leaves the music playing";
    device.Stop(music);
    ASSERT_TRUE(DeliverFinished(device));
    EXPECT_FALSE(device.DeviceOpen());

    // Music turned on again while its old output is still being let go plays at once.
    const int again = device.Play("sounds/music.ogg", true, 0.5f);
    EXPECT_TRUE(device.DeviceOpen());
    EXPECT_GE(StartLatency(device, again), 0.0);
    device.Stop(again);
}

}  // namespace
