// The game's own sounds, read by the game's loader: every effect loads and is short, and the
// music loads and lasts long enough not to feel repetitive, from a small file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Assets.h"
#include "engine/backend/sdl/SdlAudioDevice.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundAssets, EffectsAreShortAndTheMusicLoopLastsHalfAMinuteFromASmallFile) {
    const std::string assets = std::string(KINROW_TEST_SOURCE_DIR) + "/assets";
    eng::Assets::SetRoot(assets);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        eng::sdl::SdlAudioDevice device;
        std::string error;
        ASSERT_TRUE(device.Open(&error)) << error;
        for (const char* effect : {"sounds/click.wav", "sounds/place.wav", "sounds/line.wav",
                                   "sounds/win.wav", "sounds/lose.wav"}) {
            SCOPED_TRACE(effect);
            const double seconds = device.ClipSeconds(effect);
            EXPECT_GT(seconds, 0.02);
            EXPECT_LT(seconds, 1.0);
        }
        const double music = device.ClipSeconds("sounds/music.ogg");
        EXPECT_GE(music, 30.0);
        EXPECT_LT(music, 120.0);
        EXPECT_LT(fs::file_size(assets + "/sounds/music.ogg"), 200u * 1024u);
        EXPECT_EQ(device.ClipSeconds("sounds/no-such-sound.wav"), 0.0);
    }
    eng::Assets::SetRoot(".");
    SDL_Quit();
}

}  // namespace
