// The look the desktop's settings portal asks for, read from a stand-in portal on a private
// session bus: once at start (no bus, a bus without a portal, a portal that never answers, values
// of the wrong type or out of range, the older Read call, the environment's overrides), and live
// in the window loop, where each SettingChanged redraws the next frame in the new look, a dialog's
// animation included, and reduced motion shortens the dialogs' animations. Skipped only where
// dbus-daemon or Python's D-Bus bindings are missing (scripts/install-deps.sh installs both).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/AppearanceFeed.h"
#include "core/UIDialog.h"
#include "engine/Assets.h"
#include "engine/backend/portal/PortalSettings.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/render/CanvasView.h"
#include "engine/widgets/TweenPlayer.h"
#include "support/GameSceneTest.h"
#include "support/ScratchDir.h"
#include "support/SessionBus.h"
#include "support/WindowLoopDriver.h"

namespace {

using Settings = eng::Appearance::Settings;

class PortalAppearanceTest : public GameSceneTest {
  protected:
    PortalAppearanceTest() {
        if (const char* was = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = was;
    }
    ~PortalAppearanceTest() override {
        if (saved_)
            setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // A private bus, the game's address of it, and (unless `portal` is empty) the stand-in.
    void StartBus(const std::optional<std::vector<std::string>>& portal) {
        const std::string missing = testsupport::SessionBus::Missing();
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_FALSE(bus.Start().empty()) << "dbus-daemon did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
        if (portal) {
            ASSERT_TRUE(bus.StartPortal(*portal)) << "the stand-in portal did not start";
        }
    }
    // The overrides of an environment holding `env` alone.
    static eng::AppearanceOverrides Overrides(std::map<std::string, std::string> env = {}) {
        return eng::AppearanceOverrides::FromEnvironment([env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    std::vector<std::string> AppearanceLines() const {
        std::vector<std::string> out;
        for (const std::string& line : Lines())
            if (line.rfind("Appearance", 0) == 0) out.push_back(line);
        return out;
    }

    testsupport::SessionBus bus;
    std::optional<std::string> saved_;
};

// What the game makes of the portal at start: the look, and the one line it logs.
struct StartCase {
    const char* name;
    bool withBus;
    std::optional<std::vector<std::string>> portal;
    std::map<std::string, std::string> env;
    Settings look;
    const char* line;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class PortalAtStart : public PortalAppearanceTest,
                      public ::testing::WithParamInterface<StartCase> {};

TEST_P(PortalAtStart, GivesTheLookAndOneLine) {
    const StartCase& c = GetParam();
    testsupport::ScratchDir scratch;
    if (c.withBus)
        StartBus(c.portal);
    else
        setenv("DBUS_SESSION_BUS_ADDRESS",
               ("unix:path=" + (scratch.path() / "none").string()).c_str(), 1);
    if (IsSkipped()) return;
    Build();
    AppearanceFeed feed(scene.GetAppearance(), Overrides(c.env));
    feed.StartDesktop();
    feed.WaitForDesktop(std::chrono::seconds(10));
    Frames(1);
    EXPECT_EQ(scene.GetAppearance().Current(), c.look);
    EXPECT_EQ(AppearanceLines(), std::vector<std::string>{c.line});
}

const StartCase kStartCases[] = {
    {"BusWithoutPortal",
     true,
     std::nullopt,
     {},
     {},
     "Appearance: light, normal contrast, full motion (no settings portal on the session bus)"},
    {"PortalDarkMoreContrastReducedMotion",
     true,
     std::vector<std::string>{"--color-scheme", "1", "--contrast", "1", "--reduced-motion", "1"},
     {},
     {true, true, true},
     "Appearance: dark, higher contrast, reduced motion (the settings portal)"},
    {"PortalPrefersLight",
     true,
     std::vector<std::string>{"--color-scheme", "2"},
     {},
     {},
     "Appearance: light, normal contrast, full motion (the settings portal)"},
    {"PortalKnowsNoneOfTheSettings",
     true,
     std::vector<std::string>{},
     {},
     {},
     "Appearance: light, normal contrast, full motion (the settings portal)"},
    {"OlderPortalWithReadOnly",
     true,
     std::vector<std::string>{"--mode", "read-only", "--color-scheme", "1"},
     {},
     {true, false, false},
     "Appearance: dark, normal contrast, full motion (the settings portal)"},
    {"ValuesOfTheWrongType",
     true,
     std::vector<std::string>{"--mode", "strings", "--color-scheme", "1", "--contrast", "1"},
     {},
     {},
     "Appearance: light, normal contrast, full motion (the settings portal's color-scheme is of "
     "type 's', not a number)"},
    {"ValueOutOfRange",
     true,
     std::vector<std::string>{"--color-scheme", "7", "--contrast", "1"},
     {},
     {false, true, false},
     "Appearance: light, higher contrast, full motion (the settings portal's color-scheme is 7, "
     "not 0, 1 or 2)"},
    {"OverridesComeFirst",
     true,
     std::vector<std::string>{"--color-scheme", "1", "--contrast", "1"},
     {{"KINROW_APPEARANCE", "light"}},
     {false, true, false},
     "Appearance: light, higher contrast, full motion (the settings portal; "
     "KINROW_APPEARANCE=light)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PortalAtStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalAppearanceTest, NoBusIsLightWithOneLineNamingIt) {
    testsupport::ScratchDir scratch;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (scratch.path() / "none").string()).c_str(),
           1);
    Build();
    AppearanceFeed feed(scene.GetAppearance(), Overrides());
    feed.StartDesktop();
    feed.WaitForDesktop(std::chrono::seconds(10));
    Frames(1);
    EXPECT_EQ(scene.GetAppearance().Current(), Settings{});
    const auto lines = AppearanceLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0].rfind("Appearance: light, normal contrast, full motion (no session bus: ", 0), 0u)
        << lines[0];
}

// A portal that takes the calls and never answers holds nothing up: the first frame's wait ends
// at its budget, the game is light, and the line comes when the answer is given up on.
TEST_F(PortalAppearanceTest, APortalThatNeverAnswersDelaysNothing) {
    StartBus(std::vector<std::string>{"--mode", "silent", "--color-scheme", "1"});
    if (IsSkipped()) return;
    Build();
    AppearanceFeed feed(scene.GetAppearance(), Overrides());
    const auto start = std::chrono::steady_clock::now();
    feed.StartDesktop();
    feed.WaitForDesktop(AppearanceFeed::kFirstFrameBudget);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The budget, and room for a machine busy with other tests.
    EXPECT_LT(waited, std::chrono::milliseconds(60));
    Frames(1);
    EXPECT_EQ(scene.GetAppearance().Current(), Settings{});
    EXPECT_TRUE(AppearanceLines().empty());
    feed.WaitForDesktop(eng::portal::PortalSettings::kAnswerTimeout + std::chrono::seconds(5));
    Frames(1);
    EXPECT_EQ(AppearanceLines(),
              std::vector<std::string>{"Appearance: light, normal contrast, full motion (the "
                                       "settings portal did not answer within 3 s)"});
}

// The window loop with the portal changing its settings as a player would in the desktop's
// settings: light, then dark while the options dialog opens, then higher contrast, then reduced
// motion, after which the dialog closes in a plain 0.1 s fade.
class PortalLiveTest : public PortalAppearanceTest {
  protected:
    test::OffscreenWindowLoop offscreen;
    static constexpr auto PushQuit = test::PushQuit;
    void Push(const SDL_Event& event) {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }
    void ClickAt(const std::string& path) { test::PushClickAt(scene, At(path)); }
    void Escape() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            event.key.keysym.sym = SDLK_ESCAPE;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            Push(event);
        }
    }
    // The window's pixel at canvas point `p` (y up), as 0xRRGGBB.
    std::uint32_t PixelAt(eng::SdlApp& app, eng::Vec2 p) {
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        std::string error;
        if (!app.ReadPixels(pixels, w, h, &error)) return 0;
        const auto view = eng::render::CanvasView::Fit(scene.CanvasSize(), w, h);
        const eng::Vec2 at = view.ToPixel(p);
        const int x = std::clamp(int(at.x), 0, w - 1), y = std::clamp(int(at.y), 0, h - 1);
        return pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] & 0xffffffu;
    }
    static bool Dark(std::uint32_t rgb) {
        return ((rgb >> 16) & 0xff) < 40 && ((rgb >> 8) & 0xff) < 40 && (rgb & 0xff) < 40;
    }
    static bool Light(std::uint32_t rgb) {
        return ((rgb >> 16) & 0xff) > 150 && ((rgb >> 8) & 0xff) > 150 && (rgb & 0xff) > 150;
    }
    UIDialog& Options() { return *At("UITipOptions").GetComponent<UIDialog>(); }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
};

TEST_F(PortalLiveTest, EachChangeRedrawsTheNextFramesAndReducedMotionShortensTheDialogs) {
    StartBus(std::vector<std::string>{"--color-scheme", "0", "--contrast", "0"});
    if (IsSkipped()) return;
    Build();
    AppearanceFeed feed(scene.GetAppearance(), Overrides());
    feed.StartDesktop();
    eng::SdlApp app;
    eng::WindowOptions window;
    window.width = kWidth;
    window.height = kHeight;
    std::string error;
    ASSERT_TRUE(app.Open(window, &error)) << error;
    feed.WaitForDesktop(std::chrono::seconds(10));
    SDL_TimerID watchdog = SDL_AddTimer(20000, PushQuit, nullptr);

    enum Stage { menu, opening, darkening, settling, contrast, motion, closing, done };
    Stage stage = menu;
    const eng::Vec2 corner{8.0f, 1272.0f};  // the menu's ground, under the dialog's dim
    std::uint64_t toldAt = 0;
    int framesToDark = -1, framesToContrast = -1;
    bool animatingWhenDark = false, lightFirst = false;
    std::uint32_t panelDark = 0, panelMore = 0;
    double closeStart = 0.0, closeSeconds = -1.0;
    float reducedSeconds = -1.0f;
    eng::Vec2 cardPoint{};

    app.SetFrameObserver([&](eng::Scene& running) {
        const auto dialogs = Dialogs();
        const bool optionsOpen =
            std::find(dialogs.begin(), dialogs.end(), "UITipOptions") != dialogs.end();
        eng::TweenPlayer* tween = Options().aniDialog;
        switch (stage) {
            case menu:
                if (running.NeedsFrame()) return;
                lightFirst = Light(PixelAt(app, corner));
                ClickAt("UIMenu/Options");
                stage = opening;
                return;
            case opening:
                if (!optionsOpen || !tween->IsRunning()) return;
                // The dialog is on its way in: the desktop turns dark now.
                bus.Tell("set color-scheme 1");
                toldAt = running.FrameCount();
                stage = darkening;
                return;
            case darkening:
                if (!Dark(PixelAt(app, corner))) {
                    if (running.FrameCount() > toldAt + 60)
                        stage = done, eng::SdlApp::RequestQuit();
                    return;
                }
                framesToDark = int(running.FrameCount() - toldAt);
                animatingWhenDark = tween->IsRunning();
                stage = settling;
                return;
            case settling: {
                if (tween->IsRunning() || running.NeedsFrame()) return;
                const eng::Rect card = At("UITipOptions/Panel").WorldRect();
                cardPoint = {card.x + 10.0f, card.y + card.h * 0.5f};
                panelDark = PixelAt(app, cardPoint);
                bus.Tell("set contrast 1");
                toldAt = running.FrameCount();
                stage = contrast;
                return;
            }
            case contrast:
                if (PixelAt(app, cardPoint) == panelDark) {
                    if (running.FrameCount() > toldAt + 60)
                        stage = done, eng::SdlApp::RequestQuit();
                    return;
                }
                panelMore = PixelAt(app, cardPoint);
                framesToContrast = int(running.FrameCount() - toldAt);
                bus.Tell("set reduced-motion 1");
                stage = motion;
                return;
            case motion:
                if (!running.GetAppearance().Current().reducedMotion) return;
                reducedSeconds = tween->PlaySeconds();
                Escape();
                closeStart = running.Time();
                stage = closing;
                return;
            case closing:
                if (optionsOpen) return;
                closeSeconds = running.Time() - closeStart;
                stage = done;
                eng::SdlApp::RequestQuit();
                return;
            case done:
                return;
        }
    });
    EXPECT_EQ(app.Run(scene), 0);
    SDL_RemoveTimer(watchdog);

    EXPECT_TRUE(lightFirst) << "the menu was not drawn light at first";
    ASSERT_GE(framesToDark, 0) << "the frame never turned dark";
    // The change is taken by the frame after it arrives (one more while the wake travels).
    EXPECT_LE(framesToDark, 2);
    EXPECT_TRUE(animatingWhenDark) << "the dialog's opening was over before the look changed";
    ASSERT_GE(framesToContrast, 0) << "higher contrast never showed";
    EXPECT_LE(framesToContrast, 2);
    EXPECT_EQ(panelDark, 0x1E242Eu) << "the dark card";
    EXPECT_EQ(panelMore, 0x12161Cu) << "the dark card at higher contrast";
    EXPECT_FLOAT_EQ(reducedSeconds, 0.1f);
    ASSERT_GE(closeSeconds, 0.0) << "the dialog never closed";
    // The close waits the fade's 0.1 s (a frame's step either side) instead of 0.2 s.
    EXPECT_GE(closeSeconds, 0.09);
    EXPECT_LT(closeSeconds, 0.15);
    EXPECT_EQ(stage, done);
}

}  // namespace
