#pragma once
// A game scene with the game screen opened on a level and helpers that play as the players do:
// clicks on cells through hit testing, frames until the opening or a delay has finished.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/widgets/Text.h"
#include "rules/DataLevel.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/game/CellMarks.h"
#include "ui/game/ComputerView.h"
#include "ui/game/GameStatus.h"
#include "ui/game/PracticeHelpers.h"
#include "ui/game/UICell.h"
#include "ui/game/UIGame.h"

class UIGameTest : public GameSceneTest {
  protected:
    UIGame& Game() { return *ctrl->uiGame; }
    // The views beside the screen's own parts, on the screen's node.
    GameStatus& StatusLine() { return *Game().GetNode().GetComponent<GameStatus>(); }
    CellMarks& Marks() { return *Game().GetNode().GetComponent<CellMarks>(); }
    PracticeHelpers& Helpers() { return *Game().GetNode().GetComponent<PracticeHelpers>(); }
    ComputerView& View() { return *Game().GetNode().GetComponent<ComputerView>(); }
    UIGame::State State() { return Game().GetState(); }

    // Opens the game screen on a custom level over the menu and runs until the screen has set
    // up its round (the frame in which its opening finished).
    UIGame& Open(std::shared_ptr<DataLevel> level) {
        BuildAndStart();
        ctrl->uiMenu->Close(false, false, nullptr);
        ctrl->StartFightGame(std::move(level));
        for (int i = 0; i < 120 && Game().Cells().empty(); ++i)
            Frames(1);
        EXPECT_FALSE(Game().Cells().empty());
        return Game();
    }
    UIGame& OpenTwoPlayers(int rowNum = 3, int linkNum = 3) {
        return Open(std::make_shared<DataLevel>(rowNum, linkNum));
    }
    UIGame& OpenAgainstComputer(int rowNum = 3, int linkNum = 3) {
        return Open(std::make_shared<DataLevel>(rowNum, linkNum, Define::LevelGrade::easy));
    }

    void ClickCell(int index) { Click("UIGame/Board/" + std::to_string(index)); }
    // Runs frames until `seconds` of virtual time have passed.
    void Wait(double seconds) { loop.RunFor(seconds); }

    // One character per cell as shown: O, X or '.'.
    std::string Shown() {
        std::string out;
        for (const UICell* cell : Game().Cells())
            out += cell->pieces() == Define::Pieces::O   ? 'O'
                   : cell->pieces() == Define::Pieces::X ? 'X'
                                                         : '.';
        return out;
    }
    long Count(char piece) {
        const std::string shown = Shown();
        return long(std::count(shown.begin(), shown.end(), piece));
    }
    std::string Score() { return Game().mScoreTxt->text; }
};
