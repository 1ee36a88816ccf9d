// The computer's move selection: opening moves from the positional tables, the scores an analysis
// leaves, the random draws of a turn, and whole rounds in which it must never pick a taken cell
// and never miss a winning one.
#include "ai/AI.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "support/BoardTestSupport.h"

namespace {

using P = Define::Pieces;
using G = Define::LevelGrade;

class AITest : public BoardTest {
  protected:
    // Starts a round of `side` x `side`, line `line`, with the computer playing `aiPiece`.
    DataBoard& StartRound(int side, int line, G grade = G::medium, P aiPiece = P::X) {
        // The board is started first because the computer is then given the level that belongs to
        // this round.
        DataBoard& board = Start(side, line, grade);
        ai.StartGame(*level, aiPiece);
        return board;
    }
    // The computer's move as the game makes it: analysis, choice, the move on the board.
    int ComputerTurn(DataBoard& board, P aiPiece = P::X) {
        // The analysis looks at the last step on the board, so it has to run before the computer's
        // own piece is placed. The choice then reads the scores it left, and the move is reported
        // back once it is on the board.
        ai.ThinkingLastStep();
        const int cell = ai.GetAIStep();
        board.PlayStep(aiPiece, cell);
        ai.AIPlayMove(cell);
        return cell;
    }
    // A move of the computer's side forced by the test, recorded as if the computer had chosen it.
    void ForcedComputerMove(DataBoard& board, int cell, P aiPiece = P::X) {
        // No analysis and no choice are made here, so the test decides the position and no random
        // draw is spent on the move.
        board.PlayStep(aiPiece, cell);
        ai.AIPlayMove(cell);
    }

    AI ai;
};

// Plays many openings on each side and counts the picks. Every best cell of the table must turn
// up, no other cell may, and none may be clearly favoured.
TEST_F(AITest, OpeningMovesAreTheTableMaximaEachEquallyLikely) {
    const struct {
        int side;
        std::set<int> cells;
    } cases[] = {
        {3, {0, 2, 4, 6, 8}},
        {4, {5, 6, 9, 10}},
        {5, {6, 7, 8, 11, 12, 13, 16, 17, 18}},
        {6, {14, 15, 20, 21}},
        {7, {16, 17, 18, 23, 24, 25, 30, 31, 32}},
        {8, {19, 20, 26, 27, 28, 29, 34, 35, 36, 37, 43, 44}},
        {9, {30, 31, 32, 39, 40, 41, 48, 49, 50}},
    };
    constexpr int kPerCell = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        std::map<int, int> picks;
        // An average of 300 picks for each cell: side 3 has five best cells and so plays 1500
        // rounds. A count has to lie strictly between 210 and 390.
        const int rounds = kPerCell * int(c.cells.size());
        for (int round = 0; round < rounds; ++round) {
            DataBoard& board = StartRound(c.side, 3);
            const auto drawsBefore = eng::random::DrawCount();
            ai.ThinkingLastStep();
            ++picks[ai.GetAIStep()];
            ASSERT_EQ(eng::random::DrawCount() - drawsBefore, 1u)
                << "an opening draws only the pick";
            // Choosing a cell does not place it; the board is still untouched after the pick.
            ASSERT_EQ(board.stepNum(), 0);
        }
        std::set<int> picked;
        for (const auto& [cell, count] : picks) {
            picked.insert(cell);
            EXPECT_GT(count, kPerCell * 7 / 10) << "cell " << cell;
            EXPECT_LT(count, kPerCell * 13 / 10) << "cell " << cell;
        }
        EXPECT_EQ(picked, c.cells);
    }
}

// The second round runs on the same object, so starting a game has to replace the 64 scores of the
// first with the nine of the new side.
TEST_F(AITest, ScoreBoardStartsAsTheTableForTheSide) {
    StartRound(8, 5);
    // Row 6 is not the mirror image of row 1.
    const std::vector<int> table8 = {
        0, 0, 0, 0, 0, 0, 0, 0,  //
        0, 0, 1, 1, 1, 1, 0, 0,  //
        0, 1, 1, 2, 2, 1, 1, 0,  //
        0, 1, 2, 2, 2, 2, 1, 0,  //
        0, 1, 2, 2, 2, 2, 1, 0,  //
        0, 1, 1, 2, 2, 1, 1, 0,  //
        0, 1, 1, 1, 1, 1, 1, 0,  //
        0, 0, 0, 0, 0, 0, 0, 0,  //
    };
    for (int cell = 0; cell < 64; ++cell)
        EXPECT_EQ(ai.GetScore(cell), table8[std::size_t(cell)]);

    StartRound(3, 3);
    const std::vector<int> table3 = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    for (int cell = 0; cell < 9; ++cell)
        EXPECT_EQ(ai.GetScore(cell), table3[std::size_t(cell)]);
}

// Without a table the scores are all zero, but there must still be exactly one for each cell. The
// first index past the end answers -2, which shows that the score board is no larger than the side
// asks for.
TEST_F(AITest, SidesWithoutATableStartFromZerosOfTheRightSize) {
    for (int side : {1, 2, 10, 12}) {
        SCOPED_TRACE("side " + std::to_string(side));
        StartRound(side, 2);
        EXPECT_EQ(ai.StrategyFor(side), nullptr);
        for (int cell = 0; cell < side * side; ++cell)
            ASSERT_EQ(ai.GetScore(cell), 0);
        EXPECT_EQ(ai.GetScore(side * side), -2);
    }
    // A side beyond any board gives an empty score board, on which there is no move.
    DataLevel huge(DataBoard::kMaxRowNum + 1, 5, G::hard);
    ai.StartGame(huge, P::X);
    EXPECT_EQ(ai.GetScore(0), -2);
    EXPECT_EQ(ai.GetAIStep(), -1);
}

// X holds 0 and 1 and wins at 2. O holds 55, 77 and 99 on one diagonal and would win at 66 or 88,
// so the computer must prefer its own line to two possible blocks. The forced moves skip the
// analysis, so a single analysis at the end has to find this.
TEST_F(AITest, OnASideWithoutATableTheAnalysisStillFindsTheWin) {
    DataBoard& board = StartRound(10, 3);
    board.PlayStep(P::O, 55);
    ForcedComputerMove(board, 0);
    board.PlayStep(P::O, 99);
    ForcedComputerMove(board, 1);
    board.PlayStep(P::O, 77);
    EXPECT_EQ(ComputerTurn(board), 2);
    EXPECT_EQ(board.winSide(), P::X);
}

struct PassCase {
    const char* name;
    int line, depth;
    bool allCell;
    int neighbour;  // the score of each empty neighbour of the last move; -1: table + `bonus`
    int elsewhere;  // the score of every other empty cell; -1: table + `bonus`
    int bonus;
};

// Calls the analysis directly with a chosen depth and cell range, so the scores don't depend on
// the draws of a normal turn.
TEST_F(AITest, AnAnalysisLeavesTheScoresOfItsPasses) {
    // O alone in the centre of 5 x 5; nobody can complete anything.
    const PassCase cases[] = {
        {"line 4, depth 2: neighbours meet only the short test", 4, 2, false, 27, -1, 1},
        {"line 4, depth 1: neighbours gain twice", 4, 1, false, -1, -1, 1},
        {"line 3, depth 2, all cells: everything listed is first set to 25", 3, 2, true, 51, 27, 0},
        {"line 3, depth 1, all cells: neighbours block, others gain twice", 3, 1, true, 51, -1, 2},
        {"line 3, depth 1: neighbours block", 3, 1, false, 51, -1, 1},
    };
    // The cells touching 12 on a board five wide: one to either side, and three each in the rows
    // above and below.
    const std::set<int> neighbours = {6, 7, 8, 11, 13, 16, 17, 18};
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataBoard& board = StartRound(5, c.line);
        // Copied before the analysis, which changes the scores in place.
        std::vector<int> table(25);
        for (int cell = 0; cell < 25; ++cell)
            table[std::size_t(cell)] = ai.GetScore(cell);
        board.PlayStep(P::O, 12);
        ai.AnalyzeLastStep(12, c.depth, c.allCell);
        for (int cell = 0; cell < 25; ++cell) {
            if (cell == 12) continue;
            const bool near = neighbours.count(cell) > 0;
            const int wanted = near ? c.neighbour : c.elsewhere;
            const int bonus = near ? 2 : c.bonus;
            EXPECT_EQ(ai.GetScore(cell), wanted >= 0 ? wanted : table[std::size_t(cell)] + bonus)
                << "cell " << cell;
        }
    }
}

// The position is the same for each grade and seed; only the draws differ, and they must not
// change which cells come out on top. The last O is at 1, and the empty cells touching it are 2, 3
// and 5.
TEST_F(AITest, ThreeByThreeBlocksEveryRunOfTwoWhateverTheDraws) {
    for (G grade : {G::easy, G::medium, G::hard}) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(Name(grade)) + " seed " + std::to_string(seed));
            // Seeded before the round starts, so that a failing seed named in the trace can be
            // replayed.
            eng::random::Seed(seed);
            DataBoard& board = StartRound(3, 3, grade);
            board.PlayStep(P::O, 0);
            ai.ThinkingLastStep();
            // The analysis before it spends its draws as in a real turn, but the reply is fixed at
            // 4 so that every seed reaches the same board.
            ForcedComputerMove(board, 4);
            board.PlayStep(P::O, 1);
            ai.ThinkingLastStep();
            for (int cell : {2, 3, 5})
                EXPECT_EQ(ai.GetScore(cell), 51) << "cell " << cell;
            for (int cell : {6, 7, 8})
                EXPECT_LT(ai.GetScore(cell), 51) << "cell " << cell;
            for (int cell : {0, 1, 4})
                EXPECT_EQ(ai.GetScore(cell), -1) << "cell " << cell;
            const int pick = ai.GetAIStep();
            EXPECT_TRUE(pick == 2 || pick == 3 || pick == 5) << "picked " << pick;
        }
    }
}

// X holds 0 and 1 and can finish at 2, while O holds 3 and 5 and threatens 4, so the win has to
// outscore a block that is really needed.
TEST_F(AITest, AWinningCellScoresExactlyOneHundredAndIsTaken) {
    DataBoard& board = StartRound(3, 3);
    board.PlayStep(P::O, 3);
    ForcedComputerMove(board, 0);
    board.PlayStep(P::O, 7);
    ForcedComputerMove(board, 1);
    board.PlayStep(P::O, 5);
    ai.ThinkingLastStep();
    EXPECT_EQ(ai.GetScore(2), 100);
    EXPECT_EQ(ai.GetAIStep(), 2);
    // The pick marks its own cell as taken, before the move is placed or reported.
    EXPECT_EQ(ai.GetScore(2), -1);
}

// Pins how many random numbers one turn uses, which a replay from a seed depends on: one more or
// fewer would shift all later draws. Easy uses one more than the other grades. Ten seeds check
// that the count doesn't depend on the values drawn.
TEST_F(AITest, ATurnDrawsDepthThenScanChoiceThenPick) {
    const struct {
        G grade;
        std::uint64_t draws;
    } cases[] = {{G::easy, 3}, {G::medium, 2}, {G::hard, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.grade));
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            eng::random::Seed(seed);
            DataBoard& board = StartRound(5, 4, c.grade);
            board.PlayStep(P::O, 12);
            // Read after the player's move, so only the computer's turn is counted.
            const auto before = eng::random::DrawCount();
            ComputerTurn(board);
            EXPECT_EQ(eng::random::DrawCount() - before, c.draws);
        }
    }
}

// A score of -2 means no such cell, and -1 a taken one. With no round started there is nothing to
// pick, and the failed pick must not use up a draw.
TEST_F(AITest, ScoresOffTheBoardAndRepeatedChoices) {
    EXPECT_EQ(ai.GetAIStep(), -1) << "no round started";
    EXPECT_EQ(eng::random::DrawCount(), 0u);
    EXPECT_EQ(ai.GetScore(0), -2);

    StartRound(4, 3);
    EXPECT_EQ(ai.GetScore(-1), -2);
    EXPECT_EQ(ai.GetScore(16), -2);
    ai.AIPlayMove(16);  // ignored
    ai.AIPlayMove(-1);
    // Two picks with no move reported in between: they differ because the first has already set
    // its cell to -1.
    const int first = ai.GetAIStep();
    const int second = ai.GetAIStep();
    EXPECT_NE(first, second);
    EXPECT_EQ(ai.GetScore(first), -1);
    EXPECT_EQ(ai.GetScore(second), -1);
}

// Whole rounds against a random player, on every side with a table and beside: the computer only
// ever picks an empty cell, every taken cell scores -1 after its analysis, and it never lets an
// immediate win go.
TEST_F(AITest, WholeRoundsNeverPickATakenCellOrMissAWin) {
    eng::log::StopCapture();
    // The opponent and the choice of who opens use their own generator with a fixed seed, apart
    // from the engine's random numbers that the computer draws from.
    std::mt19937 rng(99);
    int computerWins = 0;
    for (int side = 2; side <= 10; ++side) {
        std::set<int> lines;
        for (int line : {3, 4, 5})
            if (line <= side) lines.insert(line);
        if (lines.empty()) lines.insert(side);
        for (int line : lines) {
            for (P aiPiece : {P::X, P::O}) {
                for (G grade : {G::easy, G::hard}) {
                    SCOPED_TRACE(std::to_string(side) + "x" + std::to_string(side) + " line " +
                                 std::to_string(line) + " as " + Name(aiPiece) + " " + Name(grade));
                    const P other = aiPiece == P::X ? P::O : P::X;
                    DataBoard& board = StartRound(side, line, grade, aiPiece);
                    bool computerMoves = rng() % 2;
                    while (!board.isEnd()) {
                        if (!computerMoves) {
                            const std::vector<int> empty = board.GetAllAvailableCell();
                            board.PlayStep(other, empty[rng() % empty.size()]);
                        } else {
                            ai.ThinkingLastStep();
                            // Worked out from the board model alone, by trying each empty cell on
                            // a copy, so the computer's scores have no say in whether a win was
                            // there.
                            bool canWin = false;
                            for (int cell : board.GetAllAvailableCell()) {
                                std::vector<P> trial = board.GetChessBoard();
                                trial[std::size_t(cell)] = aiPiece;
                                canWin = canWin ||
                                         !board.CheckAble2Win(trial, aiPiece, cell, line).empty();
                            }
                            // Holds both ways: a taken cell is negative and an empty one is not.
                            // It has to be checked before the pick, which turns the chosen cell
                            // negative while the board still has it empty.
                            for (int cell = 0; cell < board.cellNum(); ++cell)
                                ASSERT_EQ(ai.GetScore(cell) < 0, !board.IsCellEmpty(cell))
                                    << "cell " << cell;
                            const int pick = ai.GetAIStep();
                            ASSERT_TRUE(board.IsCellEmpty(pick)) << "picked " << pick;
                            board.PlayStep(aiPiece, pick);
                            ai.AIPlayMove(pick);
                            // Any winning cell will do; the test asks only that the round is won
                            // by this move.
                            if (canWin) {
                                ASSERT_EQ(board.winSide(), aiPiece);
                            }
                            computerWins += board.winSide() == aiPiece;
                        }
                        computerMoves = !computerMoves;
                    }
                }
            }
        }
    }
    // Makes sure that enough rounds ended in a win for the check above to have been put to use.
    EXPECT_GT(computerWins, 20);
}

}  // namespace
