// The SDL backend without a display: screenshots through the software renderer, the window path
// under SDL's dummy video driver, and how SDL events become the scene's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/Assets.h"
#include "engine/KeyBindings.h"
#include "engine/ProcessClock.h"
#include "engine/WindowSize.h"
#include "engine/backend/sdl/PagePrefault.h"
#include "engine/backend/sdl/SceneSurface.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "support/TestScene.h"

namespace {
namespace fs = std::filesystem;

// A key press as SDL reports one.
SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

class SdlBackendTest : public SceneTest {
  protected:
    SdlBackendTest() {
        dir = fs::temp_directory_path() / ("kinrow-sdl-test-" + std::to_string(::getpid()));
        fs::create_directories(dir / "art");
        eng::Assets::SetRoot(dir.string());
    }
    ~SdlBackendTest() override {
        eng::Assets::SetRoot(".");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A small menu-like scene: a panel with a rounded button, its caption, an SVG piece, a
    // rotated bar and a focused control.
    void BuildScene() {
        {
            std::FILE* f = std::fopen((dir / "art" / "o.svg").c_str(), "w");
            std::fputs(
                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                "<circle cx='5' cy='5' r='4' fill='none' stroke='#2060c0' stroke-width='1.5'/>"
                "</svg>",
                f);
            std::fclose(f);
        }
        eng::EventSystem& events = eng::EventSystem::Install(scene);
        eng::Node& panel = scene.CreateNode("UIMenu");
        panel.Stretch();
        eng::Node& play = panel.CreateChild("OnePlayer");
        play.sizeDelta = {400, 120};
        play.anchoredPosition = {0, 200};
        auto& face = play.AddComponent<eng::Image>();
        face.color = {70, 110, 170, 255};
        face.cornerRadius = 24;
        auto& button = play.AddComponent<eng::Button>();
        eng::Node& caption = play.CreateChild("Label");
        caption.Stretch();
        auto& text = caption.AddComponent<eng::Text>();
        text.text = "One player";
        text.color = {255, 255, 255, 255};
        eng::Node& piece = panel.CreateChild("Piece");
        piece.sizeDelta = {200, 200};
        piece.anchoredPosition = {0, -200};
        piece.AddComponent<eng::Image>().sprite = "art/o.svg";
        eng::Node& bar = panel.CreateChild("Bar");
        bar.sizeDelta = {300, 16};
        bar.anchoredPosition = {0, -450};
        bar.rotation = 30;
        bar.AddComponent<eng::Image>().color = {200, 60, 60, 255};
        events.SetFocus(&button, true);
    }

    struct Step {
        const char* what;
        std::function<void()> change;
        long long mostArea;  // the largest redraw the change may cost
    };
    // Draws the scene in a w x h window, then after each step draws only what changed and
    // compares that with a fresh painter's drawing of the whole frame. Returns the most bytes
    // the painter held meanwhile.
    std::size_t ExpectRedrawsMatchFullDrawings(int w, int h, const std::vector<Step>& steps) {
        std::size_t mostBytes = 0;
        std::vector<std::uint32_t> kept(std::size_t(w * h)), fresh(std::size_t(w * h));
        const eng::render::PixelTarget keptTarget{kept.data(), w, h, w};
        const eng::render::PixelTarget freshTarget{fresh.data(), w, h, w};
        eng::sdl::SdlPainter painter;
        auto area = [](const std::vector<eng::render::IntRect>& rects) {
            long long a = 0;
            for (auto& r : rects)
                a += r.Area();
            return a;
        };
        EXPECT_EQ(area(eng::sdl::DrawScene(scene, painter, keptTarget, false)), w * h);
        EXPECT_TRUE(eng::sdl::DrawScene(scene, painter, keptTarget, false).empty())
            << "an unchanged frame draws nothing";
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            EXPECT_LE(area(eng::sdl::DrawScene(scene, painter, keptTarget, false)), step.mostArea);
            eng::sdl::SdlPainter once;
            eng::sdl::DrawScene(scene, once, freshTarget, true);
            int differing = 0;
            for (std::size_t i = 0; i < kept.size(); ++i)
                if (kept[i] != fresh[i]) ++differing;
            EXPECT_EQ(differing, 0);
            mostBytes = std::max(mostBytes, painter.CacheBytes());
        }
        return mostBytes;
    }

    static std::uint32_t Pixel(const SDL_Surface* s, int x, int y) {
        return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    }

    fs::path dir;
};

TEST_F(SdlBackendTest, ScreenshotIsNotBlankAndShowsTheScene) {
    BuildScene();
    std::string error;
    SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, 360, 640, &error);
    ASSERT_NE(shot, nullptr) << error;
    std::size_t distinct = 0;
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < shot->h; y += 4)
        for (int x = 0; x < shot->w; x += 4) {
            const std::uint32_t p = Pixel(shot, x, y);
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p), ++distinct;
        }
    EXPECT_GT(distinct, 10u);  // background, button, text edges, art, bar, ring
    // The button's face at its centre-left (text is in the middle), the background far off.
    const auto bg = scene.BackgroundColor();
    EXPECT_EQ(Pixel(shot, 5, 5), 0xff000000u | (bg.r << 16) | (bg.g << 8) | bg.b);
    EXPECT_EQ(Pixel(shot, 105, 220), 0xff466eaau);
    SDL_FreeSurface(shot);

    const std::string png = (dir / "menu.png").string();
    ASSERT_TRUE(eng::SaveScreenshot(scene, png, &error)) << error;
    EXPECT_GT(fs::file_size(png), 1000u);
}

TEST_F(SdlBackendTest, ScreenshotLetterboxesAWindowOfAnotherShape) {
    BuildScene();
    scene.SetLetterboxColor({200, 210, 220, 255});
    std::string error;
    SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, 640, 640, &error);
    ASSERT_NE(shot, nullptr) << error;
    const auto bars = scene.LetterboxColor();
    const std::uint32_t bar = 0xff000000u | (bars.r << 16) | (bars.g << 8) | bars.b;
    EXPECT_EQ(Pixel(shot, 10, 320), bar);
    EXPECT_EQ(Pixel(shot, 630, 320), bar);
    EXPECT_NE(Pixel(shot, 320, 10), bar);
    SDL_FreeSurface(shot);
}

// The same colour but for a blend's rounding.
void ExpectSameColour(std::uint32_t p, std::uint32_t q) {
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((p >> shift) & 0xff), int((q >> shift) & 0xff), 2) << shift;
}

TEST_F(SdlBackendTest, AModalDimCoversTheLetterboxTooAndPlainBackdropsDoNot) {
    BuildScene();
    scene.SetLetterboxColor({200, 210, 220, 255});
    eng::Node& dialog = scene.CreateNode("Dialog");
    dialog.Stretch();
    eng::Node& dim = dialog.CreateChild("Backdrop");
    dim.Stretch();
    auto& shade = dim.AddComponent<eng::Image>();
    shade.color = {0, 0, 0, 128};
    shade.coversWindow = true;
    auto bars = [&] {
        std::string error;
        SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, 640, 640, &error);
        EXPECT_NE(shot, nullptr) << error;
        if (!shot) return std::vector<std::uint32_t>{};
        // Both bars, and the canvas between them.
        std::vector<std::uint32_t> at = {Pixel(shot, 10, 320), Pixel(shot, 630, 320),
                                         Pixel(shot, 320, 10)};
        SDL_FreeSurface(shot);
        return at;
    };
    const std::vector<std::uint32_t> dimmed = bars();
    ASSERT_EQ(dimmed.size(), 3u);
    // Half of the bars' colour shows through: 200, 210, 220 halved (the blend rounds either way).
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(int((dimmed[i] >> 16) & 0xff), 100, 1);
        EXPECT_NEAR(int((dimmed[i] >> 8) & 0xff), 105, 1);
        EXPECT_NEAR(int(dimmed[i] & 0xff), 110, 1);
    }
    // Scaled down, as by a dialog's opening animation, it still covers the canvas to its edge.
    dialog.localScale = {0.9f, 0.9f};
    std::string error;
    SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, 640, 640, &error);
    ASSERT_NE(shot, nullptr) << error;
    // The canvas's top edge, outside the scaled dim, and a bar.
    for (auto [x, y, same] : {std::tuple{321, 1, dimmed[2]}, std::tuple{10, 320, dimmed[0]}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        ExpectSameColour(Pixel(shot, x, y), same);
    }
    SDL_FreeSurface(shot);
    dialog.localScale = {1.0f, 1.0f};
    shade.coversWindow = false;
    const std::vector<std::uint32_t> plain = bars();
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0], 0xffc8d2dcu);
    EXPECT_EQ(plain[1], 0xffc8d2dcu);
    ExpectSameColour(plain[2], dimmed[2]);  // the canvas is dimmed alike
}

TEST_F(SdlBackendTest, ScreenshotRefusesBadRequestsWithAReason) {
    std::string error;
    EXPECT_FALSE(eng::SaveScreenshot(scene, (dir / "no" / "such" / "x.png").string(), &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(eng::SaveScreenshot(scene, (dir / "x.png").string(), 0, 10, &error));
    EXPECT_FALSE(eng::SaveScreenshot(scene, "", &error));
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(SdlBackendTest, WindowDrawsExactlyWhatTheScreenshotDraws) {
    BuildScene();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::uint32_t> window;
    int w = 0, h = 0;
    {
        eng::SdlApp app;
        eng::WindowOptions options;
        options.renderer = "software";
        options.width = 540;
        options.height = 960;
        std::string error;
        ASSERT_TRUE(app.Open(options, &error)) << error;
        EXPECT_EQ(app.RendererName(), "software");
        app.Draw(scene);
        ASSERT_TRUE(app.ReadPixels(window, w, h, &error)) << error;
    }
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    std::string error;
    SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, w, h, &error);
    ASSERT_NE(shot, nullptr) << error;
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((Pixel(shot, x, y) & 0xffffff) != (window[std::size_t(y * w + x)] & 0xffffff))
                ++differing;
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(shot);
    SDL_Quit();
}

TEST_F(SdlBackendTest, RedrawingOnlyWhatChangedGivesTheSameFrameAsDrawingItAll) {
    BuildScene();
    // A dimming overlay like a dialog's backdrop, over everything, fading in over frames.
    eng::Node& overlay = scene.CreateNode("Overlay");
    overlay.Stretch();
    auto& dim = overlay.AddComponent<eng::Image>();
    dim.color = {28, 36, 48, 0};
    dim.coversWindow = true;  // the bars too
    eng::Node& card = overlay.CreateChild("Card");
    card.sizeDelta = {300, 200};
    auto& face = card.AddComponent<eng::Image>();
    face.cornerRadius = 30;
    face.color = {255, 255, 255, 0};

    eng::Node* bar = scene.FindPath("UIMenu/Bar");
    eng::Node* piece = scene.FindPath("UIMenu/Piece");
    eng::Node* label = scene.FindPath("UIMenu/OnePlayer/Label");
    const int w = 360, h = 700;  // letterboxed above and below
    ExpectRedrawsMatchFullDrawings(
        w, h,
        {
            {"the bar moves", [&] { bar->anchoredPosition.x += 7.3f; }, w * h / 4},
            {"the bar turns", [&] { bar->rotation = 75; }, w * h / 4},
            {"the caption changes", [&] { label->GetComponent<eng::Text>()->text = "Two"; },
             w * h / 10},
            {"the piece goes", [&] { piece->SetActive(false); }, w * h / 6},
            {"the overlay fades in", [&] { dim.color.a = 40, face.color.a = 60; }, w * h},
            {"further",
             [&] {
                 dim.color.a = 90, face.color.a = 150, card.localScale = {0.97f, 0.97f};
             },
             w * h},
            {"further still",
             [&] {
                 dim.color.a = 140, face.color.a = 255, card.localScale = {1, 1};
             },
             w * h},
            {"under the settled overlay", [&] { bar->anchoredPosition.x -= 20; }, w * h / 4},
            {"the overlay goes", [&] { overlay.SetActive(false); }, w * h},
        });
}

TEST_F(SdlBackendTest, AScreenClosingAndADimFadingOverAPlainBackdropMatchFullDrawings) {
    // As when the menu closes for a dialog: the screen fades and shrinks over an opaque
    // backdrop, then the dialog's dim and card fade in over the backdrop alone.
    eng::Node& backdrop = scene.CreateNode("Backdrop");
    backdrop.Stretch();
    backdrop.AddComponent<eng::Image>().color = {236, 240, 244, 255};
    BuildScene();
    eng::Node* menu = scene.FindPath("UIMenu");
    auto& button = *scene.FindPath("UIMenu/OnePlayer")->GetComponent<eng::Image>();
    auto& caption = *scene.FindPath("UIMenu/OnePlayer/Label")->GetComponent<eng::Text>();
    eng::Node& overlay = scene.CreateNode("Overlay");
    overlay.Stretch();
    auto& dim = overlay.AddComponent<eng::Image>();
    dim.color = {28, 36, 48, 0};
    dim.coversWindow = true;
    eng::Node& card = overlay.CreateChild("Card");
    card.sizeDelta = {300, 200};
    auto& face = card.AddComponent<eng::Image>();
    face.cornerRadius = 30;
    face.color = {255, 255, 255, 0};
    const int w = 360, h = 700;
    auto fade = [&](std::uint8_t alpha, float scale) {
        button.color.a = alpha, caption.color.a = alpha;
        menu->localScale = {scale, scale};
    };
    const std::size_t held = ExpectRedrawsMatchFullDrawings(
        w, h,
        {
            {"the screen starts closing", [&] { fade(200, 0.99f); }, w * h},
            {"it goes on", [&] { fade(120, 0.975f); }, w * h},
            {"and on", [&] { fade(40, 0.965f); }, w * h},
            {"the screen is gone", [&] { menu->SetActive(false); }, w * h},
            {"the dim begins", [&] { dim.color.a = 30, face.color.a = 50; }, w * h},
            {"it deepens",
             [&] {
                 dim.color.a = 80, face.color.a = 140, card.localScale = {0.97f, 0.97f};
             },
             w * h},
            {"the dialog settles",
             [&] {
                 dim.color.a = 140, face.color.a = 255, card.localScale = {1, 1};
             },
             w * h},
        });
    EXPECT_LT(held, std::size_t(w) * std::size_t(h) * 4)
        << "a plain backdrop is not saved as a picture";
}

TEST(SdlInputTest, MouseAndTouchArriveInCanvasUnits) {
    // A 1280 x 1024 window: the canvas is 576 x 1024 pixels at x 352 .. 928.
    const auto view = eng::render::CanvasView::Fit({720, 1280}, 1280, 1024);
    eng::Input input;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 352 + 288;  // the canvas's middle column
    down.button.y = 1024;       // its bottom edge
    EXPECT_TRUE(eng::sdl::SdlInput::Translate(down, view, {1, 1}, input));
    SDL_Event copy = down;
    copy.button.which = SDL_TOUCH_MOUSEID;  // a touch's mouse copy is dropped
    EXPECT_FALSE(eng::sdl::SdlInput::Translate(copy, view, {1, 1}, input));
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(eng::sdl::SdlInput::Translate(right, view, {1, 1}, input));
    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.0f;
    finger.tfinger.fingerId = 7;
    EXPECT_TRUE(eng::sdl::SdlInput::Translate(finger, view, {1, 1}, input));

    input.BeginFrame();
    const auto& events = input.PointerThisFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, eng::PointerEvent::Type::down);
    EXPECT_NEAR(events[0].position.x, 360, 1e-3);
    EXPECT_NEAR(events[0].position.y, 0, 1e-3);
    EXPECT_EQ(events[1].type, eng::PointerEvent::Type::up);
    EXPECT_NEAR(events[1].position.x, 360, 1e-3);
    EXPECT_NEAR(events[1].position.y, 1280, 1e-3);
    EXPECT_NE(events[1].pointerId, events[0].pointerId);
}

TEST(SdlInputTest, KeysBecomeTheGamesKeys) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Uint8 repeat;
        bool taken;
        eng::Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, 0, 0, true, eng::Key::back},
        {SDLK_AC_BACK, 0, 0, true, eng::Key::back},
        {SDLK_ESCAPE, 0, 1, false, eng::Key::back},  // held: once only
        {SDLK_TAB, 0, 0, true, eng::Key::tab},
        {SDLK_TAB, KMOD_LSHIFT, 0, true, eng::Key::shiftTab},
        {SDLK_TAB, 0, 1, true, eng::Key::tab},  // held Tab walks on
        {SDLK_RETURN, 0, 0, true, eng::Key::enter},
        {SDLK_KP_ENTER, 0, 0, true, eng::Key::enter},
        {SDLK_SPACE, 0, 0, true, eng::Key::space},
        {SDLK_UP, 0, 0, true, eng::Key::up},
        {SDLK_DOWN, 0, 0, true, eng::Key::down},
        {SDLK_LEFT, 0, 0, true, eng::Key::left},
        {SDLK_RIGHT, 0, 1, true, eng::Key::right},
        {SDLK_a, 0, 0, false, eng::Key::back},
        {SDLK_z, KMOD_LCTRL, 0, true, eng::Key::ctrlZ},
        {SDLK_z, KMOD_RCTRL, 0, true, eng::Key::ctrlZ},
        {SDLK_z, KMOD_LCTRL, 1, false, eng::Key::ctrlZ},  // held: one undo
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 0, false, eng::Key::ctrlZ},
        {SDLK_z, 0, 0, false, eng::Key::ctrlZ},
        {SDLK_h, 0, 0, true, eng::Key::h},
        {SDLK_h, KMOD_LCTRL, 0, true, eng::Key::h},  // Ctrl+H asks for a hint too
        {SDLK_h, KMOD_LCTRL, 1, false, eng::Key::h},
        {SDLK_v, 0, 0, true, eng::Key::v},
        {SDLK_v, 0, 1, false, eng::Key::v},
        {SDLK_v, KMOD_LALT, 0, false, eng::Key::v},
    };
    const auto view = eng::render::CanvasView::Fit({720, 1280}, 720, 1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        eng::Input input;
        const SDL_Event e = KeyDown(c.sym, c.mod, c.repeat);
        EXPECT_EQ(eng::sdl::SdlInput::Translate(e, view, {1, 1}, input), c.taken);
        input.BeginFrame();
        if (c.taken)
            EXPECT_TRUE(input.KeyDown(c.key));
        else
            EXPECT_TRUE(input.KeysThisFrame().empty());
    }
}

// Every chord of the bindings the help shows is what the window turns into that key.
TEST(SdlInputTest, EveryBindingTheHelpShowsIsWhatTheWindowReads) {
    const auto view = eng::render::CanvasView::Fit({720, 1280}, 720, 1280);
    for (const eng::KeyBinding& binding : eng::kKeyBindings) {
        const std::string chord(binding.chord);
        SCOPED_TRACE(chord);
        Uint16 mod = 0;
        std::string rest = chord;
        for (const auto& [prefix, bit] : {std::pair<std::string, Uint16>{"Ctrl+", KMOD_LCTRL},
                                          {"Shift+", KMOD_LSHIFT},
                                          {"Alt+", KMOD_LALT}})
            if (rest.rfind(prefix, 0) == 0 && rest.size() > prefix.size()) {
                mod |= bit;
                rest = rest.substr(prefix.size());
            }
        const SDL_Event e = KeyDown(SDL_GetKeyFromName(rest.c_str()), mod);
        ASSERT_NE(e.key.keysym.sym, SDLK_UNKNOWN) << rest;
        eng::Input input;
        EXPECT_TRUE(eng::sdl::SdlInput::Translate(e, view, {1, 1}, input));
        input.BeginFrame();
        EXPECT_EQ(input.KeysThisFrame(), std::vector<eng::Key>{binding.key});
    }
}

TEST(SdlAppTest, WindowSizeIsParsedOrRefusedWithAReason) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    const Case cases[] = {
        {"720x1280", true, 720, 1280}, {"1024X768", true, 1024, 768}, {"720", false, 0, 0},
        {"x1280", false, 0, 0},        {"720x", false, 0, 0},         {"99x500", false, 0, 0},
        {"720x1280x3", false, 0, 0},   {"-720x1280", false, 0, 0},    {"20000x100", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 1, h = 1;
        std::string error;
        EXPECT_EQ(eng::WindowSize::Parse(c.text, w, h, &error), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_EQ(w, 1);
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(SdlAppTest, AWindowLargerThanTheScreenShrinksToFitKeepingItsShape) {
    struct Case {
        int w, h, areaW, areaH, fitW, fitH;
    };
    const Case cases[] = {
        {1080, 1920, 1920, 1050, 590, 1050},  // portrait on a landscape screen under a panel
        {720, 1280, 1366, 740, 416, 740},     {3000, 1000, 1920, 1080, 1920, 640},  // too wide
        {2000, 2000, 1000, 800, 800, 800},    {540, 960, 1920, 1080, 540, 960},     // fits: kept
        {1920, 1080, 1920, 1080, 1920, 1080}, {720, 1280, 0, 0, 720, 1280},  // no area known: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                     std::to_string(c.areaW) + "x" + std::to_string(c.areaH));
        int w = c.w, h = c.h;
        eng::WindowSize::FitInside(w, h, c.areaW, c.areaH);
        EXPECT_EQ(w, c.fitW);
        EXPECT_EQ(h, c.fitH);
        EXPECT_NEAR(double(w) / h, double(c.w) / c.h, 0.005);
    }
}

// A shape the screen and the smallest window cannot both hold: the short side at the minimum,
// the long side as far as the screen goes; a small size grows keeping its shape.
TEST(SdlAppTest, AWindowNeverFitsBelowTheSmallestSize) {
    struct Case {
        int w, h, areaW, areaH, fitW, fitH;
    };
    // The fitting itself, with a small minimum of its own (the window's is WindowSize::kMinWidth x
    // kMinHeight).
    const int minW = 180, minH = 320;
    const Case cases[] = {
        {100, 16384, 1000, 1400, minW, 1400},  // far too narrow: 8x1400 without the minimum
        {16384, 100, 1400, 1000, 1400, minH},  // far too flat
        {100, 100, 1920, 1080, 320, 320},      // square, grown to the minimum height
        {100, 200, 1920, 1080, 180, 360},      // the shape kept while growing
        {180, 320, 1920, 1080, 180, 320},      // the minimum itself
        {540, 960, 1920, 1080, 540, 960},      // fits: kept
        {3000, 1000, 1920, 1080, 1920, 640},   // too wide, but above the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                     std::to_string(c.areaW) + "x" + std::to_string(c.areaH));
        int w = c.w, h = c.h;
        eng::WindowSize::FitInside(w, h, c.areaW, c.areaH, minW, minH);
        EXPECT_EQ(w, c.fitW);
        EXPECT_EQ(h, c.fitH);
    }
}

// F11 and Alt+Enter switch full screen; Enter alone, or with other modifiers, stays the game's.
TEST(SdlAppTest, F11AndAltEnterAreTheFullscreenShortcut) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool toggles;
    };
    const Case cases[] = {{SDLK_F11, 0, true},
                          {SDLK_F11, KMOD_NUM, true},
                          {SDLK_RETURN, KMOD_LALT, true},
                          {SDLK_KP_ENTER, KMOD_RALT, true},
                          {SDLK_RETURN, 0, false},
                          {SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, false},
                          {SDLK_F11, KMOD_LCTRL, false},
                          {SDLK_F10, 0, false},
                          {SDLK_SPACE, KMOD_LALT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + " mod " + std::to_string(c.mod));
        const SDL_Event e = KeyDown(c.sym, c.mod);
        EXPECT_EQ(eng::sdl::SdlInput::IsFullscreenShortcut(e.key), c.toggles);
    }
}

TEST(SdlAppTest, CtrlQIsTheQuitShortcutAndNoGameKey) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool quits;
    };
    const Case cases[] = {{SDLK_q, KMOD_LCTRL, true},
                          {SDLK_q, KMOD_RCTRL, true},
                          {SDLK_q, KMOD_LCTRL | KMOD_NUM, true},
                          {SDLK_q, 0, false},
                          {SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, false},
                          {SDLK_q, KMOD_LALT, false},
                          {SDLK_w, KMOD_LCTRL, false},
                          {SDLK_ESCAPE, KMOD_LCTRL, false}};
    const auto view = eng::render::CanvasView::Fit({720, 1280}, 720, 1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + " mod " + std::to_string(c.mod));
        const SDL_Event e = KeyDown(c.sym, c.mod);
        EXPECT_EQ(eng::sdl::SdlInput::IsQuitShortcut(e.key), c.quits);
        if (c.quits) {
            eng::Input input;
            EXPECT_FALSE(eng::sdl::SdlInput::Translate(e, view, {1, 1}, input));
        }
    }
}

TEST(SdlAppTest, OpeningTheWindowLeavesTheUsersComposeSettingAsItWas) {
    // The compose table is skipped only while the display opens; programs the game starts later
    // (the link opener) must see the user's own setting, or none.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const char* before : {"/home/someone/.XCompose", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(before ? before : "unset");
        if (before)
            setenv("XCOMPOSEFILE", before, 1);
        else
            unsetenv("XCOMPOSEFILE");
        {
            eng::SdlApp app;
            std::string error;
            ASSERT_TRUE(app.Open(eng::WindowOptions{360, 640}, &error)) << error;
            const char* after = std::getenv("XCOMPOSEFILE");
            if (before)
                EXPECT_STREQ(after, before);
            else
                EXPECT_EQ(after, nullptr);
        }
        SDL_Quit();
    }
    unsetenv("XCOMPOSEFILE");
}

// The window's close button (SDL_QUIT) and Ctrl+Q both end the loop at once, with exit code 0.
TEST(SdlAppTest, TheCloseButtonAndCtrlQEndTheRun) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool shortcut : {false, true}) {
        SCOPED_TRACE(shortcut ? "Ctrl+Q" : "close button");
        eng::Scene scene;
        eng::SdlApp app;
        std::string error;
        ASSERT_TRUE(app.Open(eng::WindowOptions{360, 640}, &error)) << error;
        SDL_Event event{};
        if (shortcut)
            event = KeyDown(SDLK_q, KMOD_LCTRL);
        else
            event.type = SDL_QUIT;
        // Sent while the loop waits for input; a watchdog ends a loop that ignores it.
        std::atomic<bool> watchdogFired{false}, done{false};
        std::thread sender([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SDL_PushEvent(&event);
            for (int i = 0; i < 100 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!done) {
                watchdogFired = true;
                eng::SdlApp::RequestQuit();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(app.Run(scene), 0);
        done = true;
        sender.join();
        EXPECT_FALSE(watchdogFired);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    SDL_Quit();
}

// Every key a screen could read, with whether the scene took the window for full screen then.
class KeyRecorder : public eng::Component {
  public:
    std::vector<std::pair<eng::Key, bool>> keys;

  protected:
    void OnTick() override {
        for (eng::Key key : GetScene().GetInput().KeysThisFrame())
            keys.emplace_back(key, GetScene().Fullscreen());
    }
};

// F11 belongs to the window: it leaves full screen (which the window started in) and goes back,
// the scene is told each time what the window became, and no screen reads it as a key.
TEST(SdlAppTest, F11TogglesTheWindowAndTellsTheSceneButNoScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Scene scene;
    KeyRecorder& recorder = scene.CreateNode("keys").AddComponent<KeyRecorder>();
    eng::SdlApp app;
    eng::WindowOptions options{360, 640};
    options.fullscreen = true;
    std::string error;
    ASSERT_TRUE(app.Open(options, &error)) << error;
    std::vector<bool> framesFull;
    app.SetFrameObserver([&](eng::Scene& s) { framesFull.push_back(s.Fullscreen()); });
    const auto push = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    };
    // F11 and a Tab after it, twice, while the loop waits for input.
    std::thread sender([&] {
        for (int i = 0; i < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            push(SDL_KEYDOWN, SDLK_F11);
            push(SDL_KEYUP, SDLK_F11);
            push(SDL_KEYDOWN, SDLK_TAB);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        eng::SdlApp::RequestQuit();
    });
    EXPECT_EQ(app.Run(scene), 0);
    sender.join();
    ASSERT_FALSE(framesFull.empty());
    EXPECT_TRUE(framesFull.front()) << "the window opened full screen";
    const std::vector<std::pair<eng::Key, bool>> expected = {{eng::Key::tab, false},
                                                             {eng::Key::tab, true}};
    EXPECT_EQ(recorder.keys, expected);
    SDL_Quit();
}

TEST(SdlAppTest, ProcessStartTimeIsPlausible) {
    const double ms = eng::ProcessClock::MillisecondsSinceStart();
    EXPECT_GE(ms, 0.0);
    EXPECT_LT(ms, 3600.0 * 1000.0);
}

// Asking for a window buffer's pages ahead of drawing changes none of its pixels, those written
// before it nor those drawn while it runs, as a window's first frame is.
TEST(PagePrefaultTest, LeavesEveryPixelAsDrawn) {
    const std::size_t count = std::size_t(2160) * 1200;  // about 10 MB, shared as a window's is
    void* memory =
        mmap(nullptr, count * 4, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* pixels = static_cast<std::uint32_t*>(memory);
    auto colour = [](std::size_t i) { return std::uint32_t(0xff000000u | (i * 2654435761u)); };
    for (std::size_t i = 0; i < count; i += 997)
        pixels[i] = colour(i);
    {
        eng::sdl::PagePrefault prefault;
        prefault.Start(memory, count * 4);
        for (std::size_t i = 1; i < count; i += 997)
            pixels[i] = colour(i);
        prefault.Finish();
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t step = i % 997;
        const std::uint32_t expected = step <= 1 ? colour(i) : 0u;
        wrong += pixels[i] != expected;
    }
    EXPECT_EQ(wrong, 0u);
    munmap(memory, count * 4);
}

}  // namespace
