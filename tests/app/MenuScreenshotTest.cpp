// The menu as the player first sees it: the screenshot's drawing is not blank and is, pixel for
// pixel, what the window draws.
#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/Assets.h"
#include "engine/backend/sdl/SceneSurface.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlApp.h"
#include "support/GameSceneTest.h"
#include "ui/templates/ViewKit.h"

namespace {

namespace fs = std::filesystem;

class MenuScreenshot : public GameSceneTest {
  protected:
    // The asset root is static state that outlives the fixture, so the destructor sets it to "."
    // for whatever runs next in the process.
    MenuScreenshot() { eng::Assets::SetRoot(std::string(KINROW_TEST_SOURCE_DIR) + "/assets"); }
    ~MenuScreenshot() override { eng::Assets::SetRoot("."); }

    // Expects 32-bit pixels and a point inside the surface. The pitch is in bytes and may include
    // row padding, so a row's step is pitch / 4 pixels, not the width.
    static std::uint32_t Pixel(const SDL_Surface* s, int x, int y) {
        return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }
};

TEST_F(MenuScreenshot, IsNotBlankAndMatchesTheWindowsDrawing) {
    BuildAndStart();
    Settle();
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"UIMenu"});
    const int w = 720, h = 1280;

    // SDL reads these when it starts its video and audio, so they have to be set before the app
    // opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::uint32_t> window;
    int ww = 0, wh = 0;
    {
        eng::SdlApp app;
        eng::WindowOptions options;
        options.renderer = "software";
        options.width = w;
        options.height = h;
        std::string error;
        ASSERT_TRUE(app.Open(options, &error)) << error;
        app.Draw(scene);
        ASSERT_TRUE(app.ReadPixels(window, ww, wh, &error)) << error;
    }
    // The loop below indexes the window's pixels by w and h, so a smaller picture would be read
    // past its end.
    ASSERT_EQ(ww, w);
    ASSERT_EQ(wh, h);

    std::string error;
    SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, w, h, &error);
    ASSERT_NE(shot, nullptr) << error;
    int differing = 0;
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The mask drops the top byte, so only the 24 colour bits are compared.
            const std::uint32_t p = Pixel(shot, x, y) & 0xffffff;
            if ((window[std::size_t(y * w + x)] & 0xffffff) != p) ++differing;
            // Colours are sampled at every eighth column and row, 90 x 160 points, and the list
            // stops at 64 to keep the search short; the comparison above still covers each pixel.
            if (y % 8 == 0 && x % 8 == 0 && colours.size() < 64 &&
                std::find(colours.begin(), colours.end(), p) == colours.end())
                colours.push_back(p);
        }
    EXPECT_EQ(differing, 0);
    // Ground, four buttons, their captions, the title and the two pieces.
    EXPECT_GT(colours.size(), 10u);
    // The Levels button's face, left of its caption, is the primary colour.
    constexpr eng::Color primary = ViewKit::Palette::primary;
    EXPECT_EQ(Pixel(shot, 130, 680) & 0xffffff,
              (std::uint32_t(primary.r) << 16) | (std::uint32_t(primary.g) << 8) | primary.b);
    SDL_FreeSurface(shot);

    // The process id keeps test processes running at the same time off each other's file.
    const fs::path png =
        fs::temp_directory_path() / ("kinrow-menu-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(eng::SaveScreenshot(scene, png.string(), &error)) << error;
    EXPECT_GT(fs::file_size(png), 8000u);
    fs::remove(png);
    SDL_Quit();
}

}  // namespace
