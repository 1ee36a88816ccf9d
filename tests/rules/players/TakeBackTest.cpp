// Taking moves back: after an undo the board model, the computer's analysis and the side to move
// are exactly what the shorter game reaches when played from scratch, and the computer then
// chooses as it would there for the same random draws. Refused takebacks change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "rules/players/DataAI.h"
#include "rules/players/DataPlayer.h"
#include "support/BoardTestSupport.h"

namespace {

using P = Define::Pieces;
using G = Define::LevelGrade;

// Everything a taken-back game must agree on with the game played without the moves.
struct GameState {
    std::vector<P> cells;
    int stepNum = 0;
    int lastCell = -1;
    std::vector<int> moves;
    bool isEnd = false;
    int winCell = -1;
    std::vector<int> winList;
    P winSide = P::empty;
    std::vector<std::int32_t> scores;  // the computer's analysis; empty in a two-player game
    P toMove = P::empty;

    bool operator==(const GameState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameState& s) {
    out << "cells ";
    for (P p : s.cells)
        out << (p == P::O ? 'O' : p == P::X ? 'X' : '.');
    out << ", steps " << s.stepNum << ", last " << s.lastCell << ", end " << s.isEnd << ", winSide "
        << Name(s.winSide) << ", to move " << Name(s.toMove) << ", scores";
    for (std::int32_t v : s.scores)
        out << ' ' << v;
    return out;
}

struct Case {
    const char* name;
    int side;
    int line;
    Define::GameMode mode;
    G grade;
    P opener;
    // The person's moves (both sides' in a two-player game), each the first empty cell from
    // the one listed on, so the list fits whatever the computer answered.
    std::vector<int> moves;
    int undos;  // undos after the last move
};

// A round played as the game screen plays it, through the players and the board model.
class TakeBackTest : public BoardTest {
  protected:
    void Begin(const Case& c) {
        if (c.mode == Define::GameMode::PtoP) {
            level = std::make_shared<DataLevel>(c.side, c.line);
            ctrl.StartFightGame(level);
            DataBoard::Instance()->StartGame();
            computer.reset();
        } else {
            Start(c.side, c.line, c.grade);
            computer = std::make_unique<DataAI>();
            computer->StartGame(*level);
        }
        opener = c.opener;
        if (computer && opener == P::X) ComputerTurn();
    }

    DataBoard& board() { return *DataBoard::Instance(); }

    P ToMove() {
        const DataBoard& b = board();
        if (b.moves().empty()) return opener;
        return OtherSide(b.GetChessBoard()[std::size_t(b.lastCell())]);
    }

    int ComputerTurn() {
        computer->Thinking();
        const int cell = computer->GetHitCell();
        board().PlayStep(P::X, cell);
        computer->PlayMove(cell);
        return cell;
    }

    // One move of the person (and the computer's answer); false once the round is over.
    bool PersonMove(int preferred) {
        DataBoard& b = board();
        int cell = preferred;
        while (!b.IsCellEmpty(cell))
            cell = (cell + 1) % b.cellNum();
        b.PlayStep(ToMove(), cell);
        if (b.isEnd()) return false;
        if (computer) ComputerTurn();
        return !b.isEnd();
    }

    void Play(const std::vector<int>& moves, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_TRUE(PersonMove(moves[i])) << "the round ended at move " << i;
    }

    // Two more moves of the person from `cell` on (fewer if the round ends).
    void PlayOn(int cell) {
        if (PersonMove(cell)) PersonMove(cell + 1);
    }

    // The undo of the game screen: the person's last move, and the computer's answer to it.
    bool Undo() {
        const int count = computer ? 2 : 1;
        if (!board().TakeBackSteps(count)) return false;
        if (computer) computer->TakeBackTo(board().stepNum());
        return true;
    }

    GameState State() {
        const DataBoard& b = board();
        GameState s{b.GetChessBoard(), b.stepNum(), b.lastCell(), b.moves(), b.isEnd(),
                    b.winCell(),       b.winList(), b.winSide(),  {},        ToMove()};
        if (computer) s.scores = computer->Selector().ScoreBoard();
        return s;
    }

    std::unique_ptr<DataAI> computer;
    P opener = P::O;
};

const Case kCases[] = {
    {"3x3 O opens", 3, 3, Define::GameMode::PtoAI, G::medium, P::O, {4, 0, 2}, 1},
    {"3x3 computer opens, back to its opening",
     3,
     3,
     Define::GameMode::PtoAI,
     G::hard,
     P::X,
     {4},
     1},
    {"3x3 easy, back to the start", 3, 3, Define::GameMode::PtoAI, G::easy, P::O, {0, 8}, 2},
    {"5x5 O opens", 5, 4, Define::GameMode::PtoAI, G::medium, P::O, {12, 6, 18, 2}, 1},
    {"5x5 computer opens, two undos",
     5,
     4,
     Define::GameMode::PtoAI,
     G::easy,
     P::X,
     {12, 13, 7, 21},
     2},
    {"9x9 O opens", 9, 5, Define::GameMode::PtoAI, G::medium, P::O, {40, 41, 31, 50, 22}, 1},
    {"9x9 easy, computer opens, three undos",
     9,
     5,
     Define::GameMode::PtoAI,
     G::easy,
     P::X,
     {40, 30, 20, 60, 70},
     3},
    {"3x3 two players", 3, 3, Define::GameMode::PtoP, G::easy, P::O, {4, 0, 8, 2}, 1},
    {"5x5 two players, X opens",
     5,
     4,
     Define::GameMode::PtoP,
     G::easy,
     P::X,
     {12, 13, 7, 8, 17},
     3},
    {"9x9 two players, to the start",
     9,
     5,
     Define::GameMode::PtoP,
     G::easy,
     P::O,
     {40, 41, 49, 31},
     4},
};

TEST_F(TakeBackTest, AnUndoneGameIsTheShorterGamePlayedFromScratch) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::size_t kept = c.moves.size() - std::size_t(c.undos);

        eng::random::Seed(2024);
        Begin(c);
        Play(c.moves, c.moves.size());
        for (int i = 0; i < c.undos; ++i)
            ASSERT_TRUE(Undo()) << "undo " << i;
        const GameState undone = State();
        // The same random draws from here on must lead to the same choices.
        eng::random::Seed(77);
        PlayOn(c.moves[kept]);
        const GameState undoneThenPlayed = State();

        eng::random::Seed(2024);
        Begin(c);
        Play(c.moves, kept);
        const GameState fresh = State();
        eng::random::Seed(77);
        PlayOn(c.moves[kept]);

        EXPECT_EQ(undone, fresh);
        EXPECT_EQ(undoneThenPlayed, State());
    }
}

TEST_F(TakeBackTest, EachUndoLogsTheCellsTakenBackInOneLine) {
    const Case c{"", 5, 4, Define::GameMode::PtoAI, G::medium, P::O, {12, 6}, 1};
    Begin(c);
    Play(c.moves, 2);
    const std::vector<int> moves = board().moves();
    eng::log::ClearCapture();
    ASSERT_TRUE(Undo());
    const std::string expected =
        "TakeBackSteps cells = " + std::to_string(moves[3]) + ", " + std::to_string(moves[2]);
    EXPECT_EQ(Lines(), std::vector<std::string>{expected});
}

TEST_F(TakeBackTest, AWinTakenBackOpensTheRoundAgain) {
    const Case c{"", 3, 3, Define::GameMode::PtoP, G::easy, P::O, {0, 3, 1, 4}, 1};
    Begin(c);
    Play(c.moves, 4);
    const GameState before = State();
    board().PlayStep(P::O, 2);
    ASSERT_TRUE(board().isEnd());
    ASSERT_EQ(board().winSide(), P::O);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(State(), before);
    board().PlayStep(P::O, 5);  // the round goes on
    EXPECT_EQ(board().stepNum(), 5);
    EXPECT_FALSE(board().isEnd());
}

TEST_F(TakeBackTest, RefusedTakebacksChangeNothingAndSaySo) {
    const Case c{"", 5, 4, Define::GameMode::PtoAI, G::medium, P::O, {12, 6}, 1};
    Begin(c);
    {
        SCOPED_TRACE("before any move");
        const GameState start = State();
        EXPECT_FALSE(board().TakeBackSteps(1));
        EXPECT_EQ(State(), start);
    }
    Play(c.moves, 2);
    const GameState played = State();
    for (int count : {0, -1, 5, 100}) {
        SCOPED_TRACE("count " + std::to_string(count));
        eng::log::ClearCapture();
        EXPECT_FALSE(board().TakeBackSteps(count));
        EXPECT_EQ(State(), played);
        ASSERT_EQ(Lines(eng::log::Level::warn).size(), 1u);
        EXPECT_EQ(
            Lines(eng::log::Level::warn)[0],
            "DataBoard.TakeBackSteps refused: " + std::to_string(count) + " moves asked, 4 played");
    }
    // The computer's analysis is not rolled back to a step it has not reached.
    computer->TakeBackTo(board().stepNum());
    EXPECT_EQ(State(), played);
}

}  // namespace
