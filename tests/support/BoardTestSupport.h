#pragma once
// A scene with a controller and a started board for one test, plus helpers to lay out positions.
#include <memory>
#include <vector>

#include "app/GameContrl.h"
#include "rules/DataBoard.h"
#include "rules/DataLevel.h"
#include "support/TestScene.h"

class BoardTest : public SceneTest {
  protected:
    BoardTest() : ctrl(scene.CreateNode("GameContrl").AddComponent<GameContrl>()) {}

    // Makes a custom level of `side` and `line` the present level and starts a round on it.
    DataBoard& Start(int side, int line, Define::LevelGrade grade = Define::LevelGrade::medium) {
        level = std::make_shared<DataLevel>(side, line, grade);
        ctrl.StartFightGame(level);
        DataBoard& board = *DataBoard::Instance();
        board.StartGame();
        return board;
    }

    // A board of `side` x `side` cells read from text, one character a cell in index order:
    // 'O', 'X', anything else empty.
    static std::vector<Define::Pieces> Parse(const char* cells) {
        std::vector<Define::Pieces> out;
        for (const char* p = cells; *p; ++p) {
            if (*p == ' ') continue;
            out.push_back(*p == 'O'   ? Define::Pieces::O
                          : *p == 'X' ? Define::Pieces::X
                                      : Define::Pieces::empty);
        }
        return out;
    }

    GameContrl& ctrl;
    std::shared_ptr<DataLevel> level;
};
