/*
 * Words the game screen from the state of the round. Side names and caption are set when a round
 * is set up, while the status line is worked out afresh from the board after each step, so no turn
 * or result is stored here. Against the computer, O is the person and X the computer.
 */
#include "ui/game/GameStatus.h"

#include "engine/Node.h"
#include "engine/widgets/Text.h"
#include "rules/DataBoard.h"
#include "rules/DataLevel.h"
#include "ui/game/RoundView.h"

void GameStatus::OnRoundSetUp() {
    const bool vsComputer = Screen() && Screen()->Round().VsComputer();
    if (parts_.sideO) parts_.sideO->text = vsComputer ? "You" : "O";
    if (parts_.sideX) parts_.sideX->text = vsComputer ? "Computer" : "X";
    const auto level = Screen() ? Screen()->Round().Level() : nullptr;
    if (parts_.caption) parts_.caption->text = level ? Caption(*level) : std::string{};
}

std::string GameStatus::Caption(const DataLevel& level) {
    const std::string dot = " \u00b7 ";
    // Boards are square, so the row count serves for both sides: 9 gives "9x9".
    const std::string size = std::to_string(level.RowNum) + "x" + std::to_string(level.RowNum);
    if (!level.IsInfiniteMode())
        return "Level " + std::to_string(level.ID) + dot + Name(level.Grade());
    // Tested before the custom caption, which would add a grade to a game between two people.
    if (level.GameMode() == Define::GameMode::PtoP) return "Two players" + dot + size;
    return "Custom" + dot + size + dot + Name(level.Grade());
}

void GameStatus::Show() {
    if (parts_.status) parts_.status->text = Text();
}

std::string GameStatus::Text() const {
    if (!Screen()) return {};
    const RoundView round = Screen()->Round();
    const DataBoard* board = round.Board();
    if (!board) return {};
    const bool vsComputer = round.VsComputer();
    // The end comes before the turn, so a finished game shows its result and not a side to move.
    if (board->isEnd()) {
        switch (board->winSide()) {
            case Define::Pieces::O:
                return vsComputer ? "You win!" : "O wins";
            case Define::Pieces::X:
                return vsComputer ? "Computer wins" : "X wins";
            // On 9 cells, a draw at step 7 is an early one; at step 9 the board is full.
            default:
                // A draw is declared early once neither side can complete a line.
                return board->stepNum() < board->cellNum() ? "Draw: no line can be made"
                                                           : "Draw: the board is full";
        }
    }
    if (round.ToMove() == Define::Pieces::O) return vsComputer ? "Your turn" : "O to play";
    return vsComputer ? "Computer is thinking…" : "X to play";
}
