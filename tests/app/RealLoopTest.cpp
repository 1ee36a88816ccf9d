// The game in the window loop itself (SdlApp::Run with SDL's offscreen driver and the wall
// clock), not the headless one: a click on level 1 and clicks on empty cells arrive as SDL
// events, and after each the game is left alone. The computer's piece and the result dialog must
// come by themselves, half a second after what they follow, never "at the next input".
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/render/CanvasView.h"
#include "rules/DataBoard.h"
#include "support/GameSceneTest.h"
#include "support/WindowLoopDriver.h"
#include "ui/game/UICell.h"
#include "ui/game/UIGame.h"

namespace {

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

using test::PushQuit;

class RealLoopTest : public GameSceneTest {
  protected:
    test::OffscreenWindowLoop offscreen;

    // A press and release of the left button at the centre of the node, as SDL reports a mouse.
    void ClickAt(const std::string& path) { test::PushClickAt(scene, At(path)); }

    // Opens the game's window at kWidth x kHeight; false (with the reason reported) when none
    // could be opened.
    bool OpenWindow(eng::SdlApp& app) {
        eng::WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        std::string error;
        const bool opened = app.Open(window, &error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }

    // The player's move on the first empty cell of `cells`, as a click; false when there is none.
    bool ClickFirstEmptyCell(const std::string& cells) {
        const std::size_t empty = cells.find('.');
        if (empty == std::string::npos) return false;
        ClickAt("UIGame/Board/" + std::to_string(empty));
        return true;
    }

    std::string Cells() { return SceneReport::State(scene)["game"].value("cells", ""); }
    std::string GameState() { return SceneReport::State(scene)["game"].value("state", ""); }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
};

TEST_F(RealLoopTest, ComputerMovesAndResultDialogComeWithoutFurtherInput) {
    Build();
    eng::SdlApp app;
    ASSERT_TRUE(OpenWindow(app));
    SDL_TimerID watchdog = SDL_AddTimer(15000, PushQuit, nullptr);

    // What the player does and sees, with the wall time of each sight.
    const auto start = WallClock::now();
    std::optional<double> menuAt, levelsAt, boardAt, roundEndAt, resultAt;
    double lastMoveAt = 0.0;
    std::size_t shownOs = 0, shownXs = 0;
    std::vector<double> answers;
    bool clickedLevels = false, clickedLevel = false, clickPending = false;

    app.SetFrameObserver([&](eng::Scene& running) {
        const double now = Since(start);
        const auto dialogs = Dialogs();
        auto only = [&](const char* name) { return dialogs.size() == 1 && dialogs[0] == name; };
        if (!menuAt && only("UIMenu")) menuAt = now;
        // Each dialog is clicked once it has come to rest (its opening animation is over and the
        // loop is about to sleep), as a player would.
        const bool atRest = !running.NeedsFrame();
        if (menuAt && !clickedLevels && atRest) {
            clickedLevels = true;
            ClickAt("UIMenu/Levels");
        }
        if (!levelsAt && only("UILevel")) levelsAt = now;
        if (levelsAt && !clickedLevel && atRest) {
            clickedLevel = true;
            ClickAt("UILevel/Bars/0");
        }
        if (!only("UIGame") && !boardAt) return;
        const std::string cells = Cells();
        if (!boardAt && !cells.empty()) lastMoveAt = *(boardAt = now);
        const auto os = std::size_t(std::count(cells.begin(), cells.end(), 'O'));
        const auto xs = std::size_t(std::count(cells.begin(), cells.end(), 'X'));
        if (os > shownOs) {
            // The player's piece is on screen: the computer's answer is timed from here.
            shownOs = os;
            lastMoveAt = now;
            clickPending = false;
        }
        if (xs > shownXs) {
            shownXs = xs;
            answers.push_back(now - lastMoveAt);
        }
        const std::string state = GameState();
        const DataBoard* board = DataBoard::Instance();
        if (!roundEndAt && board && board->isEnd()) roundEndAt = now;
        if (!resultAt &&
            std::find(dialogs.begin(), dialogs.end(), "UITipGameScore") != dialogs.end()) {
            resultAt = now;
            SDL_AddTimer(700, PushQuit, nullptr);
        }
        if (state == "playerO_turn" && !roundEndAt && !clickPending)
            clickPending = ClickFirstEmptyCell(cells);
    });
    EXPECT_EQ(app.Run(scene), 0);
    SDL_RemoveTimer(watchdog);
    ASSERT_TRUE(boardAt) << "level 1 never opened";

    // A fresh store's first round is X's: its first piece follows the screen's opening, then
    // each of the player's pieces is answered, all without input.
    ASSERT_FALSE(answers.empty()) << "the computer never answered the player's move";
    // Half a second each; the upper bound leaves room for a machine busy with other tests (a
    // loop that waits for input would never answer at all).
    constexpr double kLatest = 3.0;
    for (double answer : answers) {
        EXPECT_GT(answer, 0.45);
        EXPECT_LT(answer, kLatest) << "the computer answered only " << answer << " s after";
    }
    ASSERT_TRUE(roundEndAt) << "the round never ended";
    ASSERT_TRUE(resultAt) << "the result dialog never opened";
    EXPECT_GT(*resultAt - *roundEndAt, 0.45);
    EXPECT_LT(*resultAt - *roundEndAt, kLatest);
    EXPECT_LT(*resultAt - *boardAt, 12.0);
}

// The window resized while the computer waits to play, as a player dragging its edge would: the
// screens are laid out for the new shape at once, and the round goes on as it was (the same cell
// views, the pending move played half a second after the player's, the result in its time).
TEST_F(RealLoopTest, AResizeDuringTheComputersPauseLeavesTheRoundAsItWas) {
    Build();
    eng::SdlApp app;
    ASSERT_TRUE(OpenWindow(app));
    SDL_TimerID watchdog = SDL_AddTimer(15000, PushQuit, nullptr);

    const auto start = WallClock::now();
    bool clickedLevels = false, clickedLevel = false, clickPending = false, resized = false;
    std::size_t shownOs = 0, shownXs = 0;
    double lastMoveAt = 0.0;
    std::vector<double> answers;
    std::vector<const void*> cellsAtResize;
    std::optional<double> resultAt;
    float boardAfterResize = 0.0f;

    app.SetFrameObserver([&](eng::Scene& running) {
        const double now = Since(start);
        const auto dialogs = Dialogs();
        auto only = [&](const char* name) { return dialogs.size() == 1 && dialogs[0] == name; };
        const bool atRest = !running.NeedsFrame();
        if (only("UIMenu") && !clickedLevels && atRest) {
            clickedLevels = true;
            ClickAt("UIMenu/Levels");
        }
        if (only("UILevel") && !clickedLevel && atRest) {
            clickedLevel = true;
            ClickAt("UILevel/Bars/0");
        }
        if (std::find(dialogs.begin(), dialogs.end(), "UIGame") == dialogs.end()) return;
        const std::string cells = Cells();
        if (cells.empty()) return;
        const auto os = std::size_t(std::count(cells.begin(), cells.end(), 'O'));
        const auto xs = std::size_t(std::count(cells.begin(), cells.end(), 'X'));
        const auto& views = GameContrl::gGameCtrl->uiGame->Cells();
        if (os > shownOs) {
            shownOs = os;
            lastMoveAt = now;
            clickPending = false;
            if (!resized) {
                // The computer has its move to make in half a second: the window changes now.
                resized = true;
                cellsAtResize.assign(views.begin(), views.end());
                app.SetWindowSize(1920, 1080);
            }
        }
        if (resized && boardAfterResize == 0.0f && running.WindowWidth() == 1920) {
            running.UpdateLayout();
            const auto view = eng::render::CanvasView::Fit(running.CanvasSize(), 1920, 1080);
            boardAfterResize = At("UIGame/Canvas").WorldRect().w * view.scale;
            EXPECT_EQ(std::vector<const void*>(views.begin(), views.end()), cellsAtResize);
        }
        if (xs > shownXs) {
            shownXs = xs;
            answers.push_back(now - lastMoveAt);
        }
        if (!resultAt &&
            std::find(dialogs.begin(), dialogs.end(), "UITipGameScore") != dialogs.end()) {
            resultAt = now;
            SDL_AddTimer(500, PushQuit, nullptr);
        }
        const DataBoard* board = DataBoard::Instance();
        if (GameState() == "playerO_turn" && !(board && board->isEnd()) && !clickPending)
            clickPending = ClickFirstEmptyCell(cells);
    });
    EXPECT_EQ(app.Run(scene), 0);
    SDL_RemoveTimer(watchdog);
    ASSERT_TRUE(resized) << "the player never moved";
    EXPECT_GE(boardAfterResize, 0.85f * 1080.0f) << "the board did not take the new window";
    ASSERT_GE(answers.size(), 2u);
    // The answer after the resize (the first answer may be the computer's opening move).
    for (double answer : answers) {
        EXPECT_GT(answer, 0.45);
        EXPECT_LT(answer, 3.0);
    }
    EXPECT_TRUE(resultAt) << "the round never reached its result";
}

// A machine without a sound output: the window still plays, and the options say why nothing is
// heard, under switches that stay usable (and saved, as always).
TEST_F(RealLoopTest, WithoutASoundDeviceTheOptionsSaySo) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Build();
    eng::SdlApp app;
    ASSERT_TRUE(OpenWindow(app));
    SDL_TimerID watchdog = SDL_AddTimer(15000, PushQuit, nullptr);
    bool clicked = false, seen = false;
    app.SetFrameObserver([&](eng::Scene& running) {
        const auto dialogs = Dialogs();
        if (!clicked && dialogs == std::vector<std::string>{"UIMenu"} && !running.NeedsFrame()) {
            clicked = true;
            ClickAt("UIMenu/Options");
        }
        if (!seen && std::find(dialogs.begin(), dialogs.end(), "UITipOptions") != dialogs.end() &&
            !running.NeedsFrame()) {
            seen = true;
            EXPECT_TRUE(At("UITipOptions/NoSoundDevice").ActiveInHierarchy());
            ClickAt("UITipOptions/Sound");
            SDL_AddTimer(300, PushQuit, nullptr);
        }
    });
    EXPECT_EQ(app.Run(scene), 0);
    SDL_RemoveTimer(watchdog);
    EXPECT_TRUE(seen) << "the options never opened";
    EXPECT_EQ(eng::Audio::OutputState(), eng::Audio::Output::missing);
    EXPECT_EQ(eng::PreferenceStore::Current().GetString("DataSettingSave"),
              R"({"music":true,"sound":false})");
    eng::Audio::SetOutput(eng::Audio::Output::unknown);
}

// A notice posted by another thread while the loop sleeps (the menu at rest, nothing to draw)
// wakes it: the banner is on screen at once, not at the next input.
TEST_F(RealLoopTest, ANoticeFromAnotherThreadIsShownWithoutWaitingForInput) {
    Build();
    eng::SdlApp app;
    ASSERT_TRUE(OpenWindow(app));
    SDL_TimerID watchdog = SDL_AddTimer(10000, PushQuit, nullptr);
    const auto start = WallClock::now();
    std::atomic<double> postedAt = -1.0;
    std::optional<double> shownAt;
    std::thread poster;
    app.SetFrameObserver([&](eng::Scene& running) {
        if (!poster.joinable() && Dialogs() == std::vector<std::string>{"UIMenu"} &&
            !running.NeedsFrame())
            poster = std::thread([&, notices = running.Notices()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                postedAt = Since(start);
                notices->Post("Something could not be done: for a reason");
            });
        if (!shownAt && At("UIShortNotice/Banner").ActiveInHierarchy()) {
            shownAt = Since(start);
            SDL_AddTimer(200, PushQuit, nullptr);
        }
    });
    EXPECT_EQ(app.Run(scene), 0);
    SDL_RemoveTimer(watchdog);
    if (poster.joinable()) poster.join();
    ASSERT_TRUE(shownAt) << "the notice never came on screen";
    ASSERT_GE(postedAt, 0.0);
    // A frame or so; the bound leaves room for a machine busy with other tests.
    EXPECT_LT(*shownAt - postedAt, 1.0);
}

}  // namespace
