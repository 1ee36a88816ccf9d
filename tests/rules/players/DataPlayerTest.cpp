// The players the game screen drives: a person's hooks do nothing, the computer's forward to
// its own move selector.
#include "rules/players/DataPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/AI.h"
#include "rules/players/DataAI.h"
#include "support/TestScene.h"

namespace {

using Pieces = Define::Pieces;

class DataPlayerTest : public SceneTest {};

TEST_F(DataPlayerTest, PersonStartsAsOWithNoCellAndItsHooksChangeNothing) {
    DataPlayer person;
    EXPECT_EQ(person.piece(), Pieces::O);
    EXPECT_EQ(person.hitCell(), -1);
    EXPECT_FALSE(person.isAI());
    person.StartGame(DataLevel(3, 3));
    person.Thinking();
    person.PlayMove(4);
    EXPECT_EQ(person.GetHitCell(), -1);
    person.SetHitCell(7);
    EXPECT_EQ(person.GetHitCell(), 7);
    EXPECT_EQ(person.hitCell(), 7);
    person.ResetHitCell();
    EXPECT_EQ(person.hitCell(), -1);
    person.SetPiece(Pieces::X);
    EXPECT_EQ(person.piece(), Pieces::X);
}

TEST_F(DataPlayerTest, ComputerPlaysXAndNeverWritesItsHitCell) {
    std::unique_ptr<DataPlayer> computer = std::make_unique<DataAI>();
    EXPECT_TRUE(computer->isAI());
    EXPECT_EQ(computer->piece(), Pieces::X);
    EXPECT_EQ(computer->hitCell(), -1);
    computer->StartGame(DataLevel(3, 3, Define::LevelGrade::hard));
    const int cell = computer->GetHitCell();
    EXPECT_GE(cell, 0);
    EXPECT_LT(cell, 9);
    computer->PlayMove(cell);
    EXPECT_EQ(computer->hitCell(), -1);
}

// For each board side the computer's scores after StartGame are its move selector's own.
TEST_F(DataPlayerTest, ComputerScoresAreTheMoveSelectorsScores) {
    for (int side = 3; side <= 9; ++side) {
        SCOPED_TRACE(side);
        const DataLevel level(side, 3, Define::LevelGrade::medium);
        DataAI computer;
        computer.StartGame(level);
        AI reference;
        reference.StartGame(level, Pieces::X);
        for (int cell = -1; cell <= side * side; ++cell)
            EXPECT_EQ(computer.DebugGetCellScore(cell), reference.GetScore(cell)) << cell;
    }
}

// Asking for the computer's cell takes that cell in its selector, so asking again gives another.
TEST_F(DataPlayerTest, EachComputerMoveTakesADifferentCell) {
    DataAI computer;
    computer.StartGame(DataLevel(3, 3, Define::LevelGrade::easy));
    std::vector<int> cells;
    for (int i = 0; i < 9; ++i)
        cells.push_back(computer.GetHitCell());
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
