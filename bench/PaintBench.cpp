// The painter on every screen of the game, at three window sizes (the default 518x921, a
// 1920x1080 desktop and a 2160x3840 portrait 4K screen) in the portrait layout, and in the
// landscape layout of a 1920x1080 window ("landscape/..."), drawn offscreen exactly as the window
// draws: "still" paints a settled screen in full; "opening" replays, frame by frame, what the
// window draws while a screen or dialog opens (only what changed, as the window does). Reported
// per frame: the mean ("per_frame", CPU seconds) and the slowest ("worst_frame", wall seconds).
// Each case's label is a hash of the last frame's pixels ("frame 0123..."): a change to the
// painter that should leave the pixels alone leaves every label as it was.
//
//   build/bench/PaintBench --benchmark_filter=opening/1920
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/SceneReport.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DrawList.h"

namespace {
using eng::render::DrawCommand;
using Frames = std::vector<std::vector<DrawCommand>>;

struct Recording {
    std::string name;
    Frames opening;                    // every frame from the click until settled
    std::vector<DrawCommand> settled;  // the screen at rest
    eng::Color letterbox;
    eng::Vec2 canvas;  // the canvas it was laid out on, and the game's smallest text
    float minTextPixels = 0.0f;
};

struct Size {
    int width, height;
};

// Plays the game once through every screen, keeping what each frame would draw.
class Tour {
  public:
    // The game laid out for `window` (none: the headless default, the portrait column).
    explicit Tour(Size window = {0, 0}) : loop_(scene_) {
        eng::log::ConfigureConsoleOnly(eng::log::Level::off);
        eng::random::Seed(1);
        eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
        eng::Assets::SetRoot(KINROW_BENCH_ASSETS);
        GameScene::Build(scene_);
        if (window.width > 0) scene_.SetWindowSize(window.width, window.height);
        Record(
            "menu", [] {}, 0.6);
        Record(
            "options", [&] { Click("UIMenu/Options"); }, 0.5);
        Back();
        Record(
            "one_player_setup", [&] { Click("UIMenu/OnePlayer"); }, 0.5);
        Back();
        Record(
            "two_player_setup", [&] { Click("UIMenu/TowPlayers"); }, 0.5);
        Back();
        Record(
            "level_list", [&] { Click("UIMenu/Levels"); }, 0.8);
        Record(
            "game", [&] { Click("UILevel/Bars/0"); }, 1.0);
        // Moves of O until the round is over and the result dialog opens.
        for (int cell : {4, 0, 8, 2, 6, 1, 3, 5, 7}) {
            if (Showing("UITipGameScore")) break;
            eng::Node* node = scene_.FindPath("UIGame/Board/" + std::to_string(cell));
            if (!node || !node->ActiveInHierarchy()) continue;
            Recording move = Capture(
                "result", [&] { Click(node); }, 1.6);
            if (Showing("UITipGameScore")) recordings.push_back(std::move(move));
        }
    }

    std::vector<Recording> recordings;

  private:
    bool Showing(const std::string& dialog) const {
        const auto dialogs = SceneReport::ActiveDialogs(scene_);
        return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
    }
    void Click(const std::string& path) { Click(scene_.FindPath(path)); }
    void Click(eng::Node* node) {
        if (!node) return;
        scene_.UpdateLayout();
        const eng::Vec2 centre = node->WorldRect().Center();
        scene_.GetInput().PushPointer({eng::PointerEvent::Type::down, centre, 0});
        scene_.GetInput().PushPointer({eng::PointerEvent::Type::up, centre, 0});
    }
    void Back() {
        scene_.GetInput().PushKey(eng::Key::back);
        loop_.RunFor(0.6);
    }
    template <class Action>
    Recording Capture(const std::string& name, Action action, double seconds) {
        Recording r;
        r.name = name;
        action();
        const int frames = int(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            loop_.RunFrames(1);
            r.opening.push_back(eng::render::DrawList::Build(scene_));
        }
        r.settled = r.opening.back();
        r.letterbox = scene_.LetterboxColor();
        r.canvas = scene_.CanvasSize();
        r.minTextPixels = scene_.MinTextPixels();
        return r;
    }
    template <class Action>
    void Record(const std::string& name, Action action, double seconds) {
        recordings.push_back(Capture(name, action, seconds));
    }

    eng::Scene scene_;
    eng::HeadlessLoop loop_;
};

const Tour& TheTour() {
    static const Tour tour;
    return tour;
}

constexpr Size kSizes[] = {{518, 921}, {1920, 1080}, {2160, 3840}};
constexpr Size kLandscape{1920, 1080};

const Tour& TheLandscapeTour() {
    static const Tour tour(kLandscape);
    return tour;
}

eng::render::CanvasView ViewFor(const Recording& r, Size size) {
    auto view = eng::render::CanvasView::Fit(r.canvas, size.width, size.height);
    view.letterbox = r.letterbox;
    view.minTextPixels = r.minTextPixels;
    return view;
}

// FNV-1a over the frame's pixels, as 16 hex digits.
std::string FrameHash(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            h = (h ^ ((p >> shift) & 0xffu)) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return std::string("frame ") + text;
}

void Report(benchmark::State& state, double frames, double worst) {
    // Seconds of CPU per frame drawn (shown with an SI prefix: 2.5m is 2.5 ms).
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_frame"] = worst;
}

void Still(benchmark::State& state, const Recording* r, Size size) {
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    const eng::render::PixelTarget target{pixels.data(), size.width, size.height, size.width};
    eng::sdl::SdlPainter painter;
    const auto view = ViewFor(*r, size);
    painter.Paint(target, view, r->settled, true);  // pictures rasterised once, as in the game
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        painter.Paint(target, view, r->settled, true);
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, double(state.iterations()), worst);
    state.SetLabel(FrameHash(pixels));
}

void Opening(benchmark::State& state, const Recording* r, Size size) {
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    const eng::render::PixelTarget target{pixels.data(), size.width, size.height, size.width};
    eng::sdl::SdlPainter painter;
    const auto view = ViewFor(*r, size);
    // A first pass rasterises the pictures, as the game's first showing of a screen does; its
    // slowest frame is reported apart ("cold_frame").
    double cold = 0;
    for (const auto& list : r->opening) {
        const auto t0 = std::chrono::steady_clock::now();
        painter.Paint(target, view, list, false);
        cold = std::max(
            cold, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["cold_frame"] = cold;
    double worst = 0, frames = 0;
    for (auto _ : state) {
        for (const auto& list : r->opening) {
            const auto t0 = std::chrono::steady_clock::now();
            painter.Paint(target, view, list, false);
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
        }
    }
    Report(state, frames, worst);
    state.SetLabel(FrameHash(pixels));
}

const bool kRegistered = [] {
    for (const Recording& r : TheTour().recordings)
        for (Size size : kSizes) {
            const std::string at =
                "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
            benchmark::RegisterBenchmark(("still/" + r.name + at).c_str(), Still, &r, size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("opening/" + r.name + at).c_str(), Opening, &r, size)
                ->Unit(benchmark::kMillisecond);
        }
    const std::string at =
        "/" + std::to_string(kLandscape.width) + "x" + std::to_string(kLandscape.height);
    for (const Recording& r : TheLandscapeTour().recordings) {
        benchmark::RegisterBenchmark(("landscape/still/" + r.name + at).c_str(), Still, &r,
                                     kLandscape)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("landscape/opening/" + r.name + at).c_str(), Opening, &r,
                                     kLandscape)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
