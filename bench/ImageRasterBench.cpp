// Pictures laid into a 2160-pixel-wide frame, as a 2160x3840 window draws them: a line of text
// (the game's font at 72 pixels, a coverage mask tinted by its colour) and a piece of art (a
// premultiplied soft-edged disc), each one to one and scaled as a screen opening scales them
// (0.96 to 1, fading). Reported per picture drawn ("per_draw", CPU seconds) and per million
// pixels of the picture's bounds ("per_mpixel").
//
//   build/bench/ImageRasterBench
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Assets.h"
#include "engine/render/ImageRaster.h"

namespace {
using eng::render::Bitmap;
using eng::render::ImageRaster;
using eng::render::Placement;

constexpr int kWidth = 2160, kHeight = 400;

// The coverage of a line of text, trimmed as the painter keeps it.
const Bitmap& Text() {
    static const Bitmap bitmap = [] {
        Bitmap b;
        if (TTF_Init() != 0) return b;
        TTF_Font* font = TTF_OpenFont(eng::Assets::FindFont(false).c_str(), 72);
        if (!font) return b;
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Win level 3 three times to open level 4",
                                                   SDL_Color{255, 255, 255, 255});
        SDL_Surface* argb =
            text ? SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (argb) {
            b.width = argb->w, b.height = argb->h;
            b.mask.resize(std::size_t(b.width) * std::size_t(b.height));
            for (int y = 0; y < b.height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) +
                    std::ptrdiff_t(y) * argb->pitch);
                for (int x = 0; x < b.width; ++x)
                    b.mask[std::size_t(y * b.width + x)] = std::uint8_t(row[x] >> 24);
            }
            ImageRaster::Trim(b);
        }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
        return b;
    }();
    return bitmap;
}

// A 300-pixel disc of a warm colour with a soft rim, premultiplied, trimmed.
const Bitmap& Art() {
    static const Bitmap bitmap = [] {
        Bitmap b;
        b.width = b.height = 300;
        b.colour.resize(300 * 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const float d = std::hypot(float(x) - 149.5f, float(y) - 149.5f);
                const float cover = std::clamp(140.0f - d, 0.0f, 1.0f);
                const unsigned a = unsigned(cover * 255.0f + 0.5f);
                const unsigned r = (250 * a + 127) / 255, g = ((100 + y / 3) * a + 127) / 255;
                b.colour[std::size_t(y * 300 + x)] =
                    (a << 24) | (r << 16) | (g << 8) | (40 * a / 255);
            }
        ImageRaster::Trim(b);
        return b;
    }();
    return bitmap;
}

void Lay(benchmark::State& state, const Bitmap& bitmap, float scale, eng::Color tint) {
    if (bitmap.width <= 0) {
        state.SkipWithError("no picture (font or renderer missing)");
        return;
    }
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0xff203040u);
    const eng::render::PixelTarget target{pixels.data(), kWidth, kHeight, kWidth};
    const eng::Vec2 size{float(bitmap.width) * scale, float(bitmap.height) * scale};
    // A fraction of a pixel off the grid, as an animated node sits.
    const Placement placement{{1080.3f, 200.6f}, {-size.x * 0.5f, -size.y * 0.5f}, size, 0.0f};
    const auto bounds = ImageRaster::Bounds(bitmap, placement);
    for (auto _ : state) {
        ImageRaster::Draw(target, target.Bounds(), bitmap, placement, tint);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    const double n = double(state.iterations());
    state.counters["per_draw"] =
        benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_mpixel"] = benchmark::Counter(
        n * double(bounds.Area()) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr eng::Color kInk{60, 70, 90, 255}, kFadingInk{60, 70, 90, 170};
constexpr eng::Color kPlain{255, 255, 255, 255}, kFading{255, 255, 255, 170};

const bool kRegistered = [] {
    struct Case {
        const char* name;
        const Bitmap& (*bitmap)();
        float scale;
        eng::Color tint;
    };
    for (const Case& c :
         {Case{"text/one_to_one", Text, 1.0f, kInk},
          Case{"text/scaled_0.96_fading", Text, 0.96f, kFadingInk},
          Case{"text/scaled_0.99", Text, 0.99f, kInk}, Case{"art/one_to_one", Art, 1.0f, kPlain},
          Case{"art/scaled_0.96_fading", Art, 0.96f, kFading},
          Case{"art/scaled_0.99", Art, 0.99f, kPlain}})
        benchmark::RegisterBenchmark(
            c.name, [c](benchmark::State& state) { Lay(state, c.bitmap(), c.scale, c.tint); });
    return true;
}();

}  // namespace
