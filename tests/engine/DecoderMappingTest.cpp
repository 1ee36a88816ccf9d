// The decoders of art and text are in the process only while frames make new pictures: once
// the painter lets them go (the window does before it waits for input), neither SDL_image with
// its TIFF, WebP and JPEG decoders nor SDL_ttf with FreeType and HarfBuzz is mapped, and the
// next paint with new pictures loads them again and draws the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/CanvasView.h"
#include "engine/render/DrawList.h"

namespace {
using eng::render::DrawCommand;

// The libraries of `names` that the process has mapped now.
std::vector<std::string> Mapped(const std::vector<std::string>& names) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<std::string> found;
    while (std::getline(maps, line))
        for (const std::string& name : names)
            if (line.find("/" + name) != std::string::npos &&
                std::find(found.begin(), found.end(), name) == found.end())
                found.push_back(name);
    return found;
}

std::vector<std::uint32_t> PaintTextAndArt(eng::sdl::SdlPainter& painter, float fontSize) {
    constexpr int kSide = 200;
    DrawCommand text;
    text.kind = DrawCommand::Kind::text;
    text.centre = {100, 150};
    text.size = text.layoutSize = {180, 40};
    text.color = {255, 255, 255, 255};
    text.text = "Level 7";
    text.fontSize = fontSize;
    DrawCommand art;
    art.kind = DrawCommand::Kind::image;
    art.centre = {100, 60};
    art.size = art.layoutSize = {fontSize * 3, fontSize * 3};
    art.color = {255, 255, 255, 255};
    art.sprite = "art/o.svg";
    std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
    auto view = eng::render::CanvasView::Fit({float(kSide), float(kSide)}, kSide, kSide);
    view.background = {0, 0, 0, 255};
    painter.Paint({pixels.data(), kSide, kSide, kSide}, view, {text, art}, true);
    return pixels;
}

TEST(DecoderMapping, ArtAndTextDecodersAreMappedOnlyWhileTheyMakePictures) {
    eng::Assets::SetRoot(std::string(KINROW_TEST_SOURCE_DIR) + "/assets");
    const std::vector<std::string> decoders = {
        "libSDL2_image-2.0.so", "libtiff.so",     "libwebp.so",    "libjpeg.so",
        "libSDL2_ttf-2.0.so",   "libharfbuzz.so", "libfreetype.so"};
    eng::sdl::SdlPainter painter;
    const auto first = PaintTextAndArt(painter, 20);
    EXPECT_FALSE(Mapped(decoders).empty()) << "kept for the frames that follow";
    painter.ReleaseDecoders();
    EXPECT_EQ(Mapped(decoders), std::vector<std::string>{}) << "after the first paint";
    std::size_t lit = 0;
    for (std::uint32_t p : first)
        lit += (p & 0xffffff) != 0;
    EXPECT_GT(lit, 200u) << "the text and the art were drawn";

    // New pictures (another size) load the decoders again; the same ones draw the same pixels.
    PaintTextAndArt(painter, 24);
    painter.ReleaseDecoders();
    EXPECT_EQ(Mapped(decoders), std::vector<std::string>{}) << "after the second paint";
    {
        eng::sdl::SdlPainter fresh;
        EXPECT_EQ(PaintTextAndArt(fresh, 20), first);
    }
    EXPECT_EQ(Mapped(decoders), std::vector<std::string>{}) << "a painter lets go as it ends";
    eng::Assets::SetRoot(".");
}

}  // namespace
