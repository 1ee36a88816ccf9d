// The sound output through SDL's dummy driver: open only while something sounds, closed by the
// end of the last sound (reported as an event to the frame loop) and in the background, and a
// later sound starting at once.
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

}  // namespace
