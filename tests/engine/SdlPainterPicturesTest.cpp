// The painter's pictures: texts rasterised in the game's font at the size they are laid out at,
// and art read from files of several pixel layouts. Drawn offscreen from hand-made draw lists.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/CanvasView.h"
#include "engine/render/DrawList.h"
#include "support/ScratchDir.h"

namespace {
using eng::render::DrawCommand;

constexpr int kSide = 400;  // canvas units and pixels alike

class SdlPainterPicturesTest : public ::testing::Test {
  protected:
    SdlPainterPicturesTest() { eng::Assets::SetRoot(dir.path().string()); }
    ~SdlPainterPicturesTest() override { eng::Assets::SetRoot("."); }

    // What `painter` draws of `list` on a black canvas as large as the window.
    static std::vector<std::uint32_t> Paint(eng::sdl::SdlPainter& painter,
                                            const std::vector<DrawCommand>& list) {
        std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
        auto view = eng::render::CanvasView::Fit({float(kSide), float(kSide)}, kSide, kSide);
        view.background = {0, 0, 0, 255};
        painter.Paint({pixels.data(), kSide, kSide, kSide}, view, list, true);
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[std::size_t(y) * kSide + std::size_t(x)] & 0xffffff;
    }

    testsupport::ScratchDir dir;
};

DrawCommand TextAt(float y, const std::string& text, float fontSize, bool bold) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::text;
    cmd.centre = {kSide / 2.0f, y};
    cmd.size = cmd.layoutSize = {kSide - 20.0f, 40.0f};
    cmd.color = {255, 255, 255, 255};
    cmd.text = text;
    cmd.fontSize = fontSize;
    cmd.bold = bold;
    return cmd;
}

TEST_F(SdlPainterPicturesTest, TextsOfMixedSizesAndWeightsEachLookAsTheyDoAlone) {
    // Sizes interleaved and repeated across two frames, the same words at two sizes: a text
    // rasterised while the face is still set to another size would come out at that size.
    const std::vector<DrawCommand> first = {
        TextAt(370, "Level 12", 20, false), TextAt(320, "Level 12", 32, false),
        TextAt(270, "3X3 easy", 20, false), TextAt(220, "Back", 32, true)};
    std::vector<DrawCommand> both = first;
    for (const DrawCommand& cmd :
         {TextAt(170, "0 Wins", 32, false), TextAt(120, "Play", 12, false),
          TextAt(70, "9X9 hard", 20, true), TextAt(20, "5 Wins", 20, false)})
        both.push_back(cmd);

    eng::sdl::SdlPainter painter;
    std::string error;
    ASSERT_TRUE(painter.FontReady(&error)) << error;
    Paint(painter, first);
    const std::vector<std::uint32_t> together = Paint(painter, both);
    for (const DrawCommand& cmd : both) {
        SCOPED_TRACE(cmd.text + " at " + std::to_string(int(cmd.fontSize)));
        eng::sdl::SdlPainter fresh;
        const std::vector<std::uint32_t> alone = Paint(fresh, {cmd});
        // The text's own band of the frame (the bands are 50 pixels apart).
        const int middle = kSide - int(cmd.centre.y);
        int lit = 0, differing = 0;
        for (int y = std::max(0, middle - 25); y < std::min(kSide, middle + 25); ++y)
            for (int x = 0; x < kSide; ++x) {
                lit += At(alone, x, y) != 0;
                differing += At(alone, x, y) != At(together, x, y);
            }
        EXPECT_GT(lit, 20);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(SdlPainterPicturesTest, ArtKeepsItsColoursWhateverLayoutItsFileHas) {
    std::filesystem::create_directories(dir / "art");
    // Vector art (rasterised with red and blue swapped against the frame's layout), half of it
    // half transparent; and a bitmap without alpha, converted when read.
    std::FILE* svg = std::fopen((dir / "art" / "halves.svg").c_str(), "w");
    ASSERT_NE(svg, nullptr);
    std::fputs(
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
        "<rect x='0' y='0' width='10' height='20' fill='rgb(200,40,10)'/>"
        "<rect x='10' y='0' width='10' height='20' fill='rgb(200,40,10)' "
        "fill-opacity='0.5'/></svg>",
        svg);
    std::fclose(svg);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 30, 160, 90));
    ASSERT_EQ(SDL_SaveBMP(rgb, (dir / "art" / "solid.bmp").c_str()), 0);
    SDL_FreeSurface(rgb);

    auto image = [](const char* sprite, float x) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::image;
        cmd.centre = {x, kSide / 2.0f};
        cmd.size = cmd.layoutSize = {160.0f, 160.0f};
        cmd.color = {255, 255, 255, 255};
        cmd.sprite = sprite;
        return cmd;
    };
    eng::sdl::SdlPainter painter;
    const auto frame = Paint(painter, {image("art/halves.svg", 100), image("art/solid.bmp", 300)});
    auto channels = [](std::uint32_t p) {
        return std::vector<int>{int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    };
    const int mid = kSide / 2;
    EXPECT_EQ(channels(At(frame, 60, mid)), (std::vector<int>{200, 40, 10}));
    // Half of it over black.
    const std::vector<int> half = channels(At(frame, 140, mid));
    const std::vector<int> expected = {100, 20, 5};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(half[std::size_t(c)], expected[std::size_t(c)], 2) << "channel " << c;
    EXPECT_EQ(channels(At(frame, 300, mid)), (std::vector<int>{30, 160, 90}));
}

}  // namespace
