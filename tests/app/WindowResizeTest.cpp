// A window resized during a round: the screens are laid out again at once, and the round goes on
// exactly as it would have. The same scripted round is played twice on a fresh game, once in a
// window that keeps its size and once in one resized during the computer's pause, during a
// dialog's animation and while the result card is open; the logs must be the same line for line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameContrl.h"
#include "app/GameScene.h"
#include "app/SceneReport.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DrawList.h"
#include "platform/DesktopActivity.h"
#include "support/InputDriver.h"
#include "ui/game/UICell.h"
#include "ui/game/UIGame.h"

namespace {

// One run of the game from a fresh start; `resize` is called at each of the round's moments
// named below, with the scene.
struct Played {
    std::vector<std::string> log;
    std::string cells;
    std::string score;
};

enum class Moment { computersPause, resultOpening, resultOpen, nextRoundOpening };

Played Play(const std::function<void(eng::Scene&, Moment)>& resize) {
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    DesktopActivity::Configure({});
    eng::random::Seed(1);
    eng::log::StartCapture(eng::log::Level::info);
    Played run;
    {
        eng::Scene scene;
        eng::HeadlessLoop loop(scene);
        GameScene::Build(scene);
        scene.SetWindowSize(540, 960);
        auto click = [&](const char* path) {
            test::QueueClick(scene, *scene.FindPath(path));
            loop.RunFrames(1);
        };
        loop.RunFor(1.0);
        click("UIMenu/Levels");
        loop.RunFor(1.0);
        click("UILevel/Bars/0");
        loop.RunFor(1.5);
        for (const char* cell : {"UIGame/Board/4", "UIGame/Board/8", "UIGame/Board/0"}) {
            click(cell);
            loop.RunFrames(6);
            // The computer has decided; its move waits for the end of the half second.
            if (cell[13] == '8') resize(scene, Moment::computersPause);
            loop.RunFor(0.7);
        }
        loop.RunFor(1.5);
        click("UITipRate/Continue");
        loop.RunFrames(4);
        resize(scene, Moment::resultOpening);
        loop.RunFor(1.0);
        resize(scene, Moment::resultOpen);
        loop.RunFrames(2);
        click("UITipGameScore/TryAgain");
        loop.RunFrames(3);
        resize(scene, Moment::nextRoundOpening);
        loop.RunFor(1.0);
        click("UIGame/Board/4");
        loop.RunFor(1.0);
        const auto game = SceneReport::State(scene)["game"];
        run.cells = game.value("cells", "");
        run.score = game.value("score", "");
    }
    for (const auto& line : eng::log::StopCapture())
        run.log.push_back(line.text);
    return run;
}

TEST(WindowResize, LeavesTheRoundAsItWouldHaveGone) {
    const Played still = Play([](eng::Scene&, Moment) {});
    // The cells, the turn and the computer's pending move as the resize finds them.
    std::vector<const UICell*> cellsBefore;
    std::string stateBefore;
    std::size_t routinesBefore = 0;
    bool checked = false;
    const Played resized = Play([&](eng::Scene& scene, Moment moment) {
        const UIGame& game = *GameContrl::gGameCtrl->uiGame;
        if (moment == Moment::computersPause) {
            cellsBefore.assign(game.Cells().begin(), game.Cells().end());
            stateBefore = UIGame::StateName(game.GetState());
            routinesBefore = scene.PendingRoutineCount();
        }
        const int sizes[][2] = {{1920, 1080}, {1280, 720}, {1000, 1000}, {2560, 1080}};
        const auto& size = sizes[int(moment)];
        scene.SetWindowSize(size[0], size[1]);
        scene.UpdateLayout();
        if (moment == Moment::computersPause) {
            EXPECT_EQ(std::vector<const UICell*>(game.Cells().begin(), game.Cells().end()),
                      cellsBefore)
                << "the cell views are the same ones";
            EXPECT_EQ(UIGame::StateName(game.GetState()), stateBefore);
            EXPECT_EQ(scene.PendingRoutineCount(), routinesBefore) << "the pending move waits on";
            // The board fills its new square: the 3x3 cells still touch and cover it.
            const eng::Rect board = scene.FindPath("UIGame/Canvas")->WorldRect();
            const eng::Rect last = game.Cells().back()->GetNode().WorldRect();
            EXPECT_NEAR(last.x + last.w, board.x + board.w, 0.01f);
            EXPECT_NEAR(last.y, board.y, 0.01f);
            // Its pieces are drawn as sharp as if laid out at the new size, not a picture of the
            // old one stretched.
            int pieces = 0;
            for (const auto& cmd : eng::render::DrawList::Build(scene))
                if (cmd.sprite == "art/x.svg") {
                    ++pieces;
                    EXPECT_NEAR(cmd.layoutSize.x, cmd.size.x, 0.01f);
                }
            EXPECT_GE(pieces, 2) << "the turn indicator's X and the computer's first piece";
            checked = true;
        }
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(resized.log, still.log);
    EXPECT_EQ(resized.cells, still.cells);
    EXPECT_EQ(resized.score, still.score);
    EXPECT_EQ(still.score, "1 : 0") << "the scripted round is won, so the result card was shown";
}

}  // namespace
