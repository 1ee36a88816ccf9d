#include "ui/game/PracticeHelpers.h"

#include <vector>

#include "advisor/Advisor.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/DataLevel.h"
#include "ui/game/RoundView.h"
#include "ui/game/UIGame.h"

PracticeHelpers::PracticeHelpers(const Parts& parts) : parts_(parts) {}
PracticeHelpers::~PracticeHelpers() = default;

// Shown for the present level when a round's board is set up.
void PracticeHelpers::OnRoundSetUp() {
    const bool practice = Screen() && Screen()->Round().IsPractice();
    if (parts_.undo) parts_.undo->GetNode().SetActive(practice);
    if (parts_.hint) parts_.hint->GetNode().SetActive(practice);
    UpdateControls();
}

void PracticeHelpers::OnRoundStarted() {
    HideHint();
    UpdateControls();
}

void PracticeHelpers::OnMovePlayed(int cell) {
    (void)cell;
    HideHint();
}

void PracticeHelpers::UpdateControls() {
    if (parts_.undo) parts_.undo->interactable = CanUndo();
    if (parts_.hint) parts_.hint->interactable = CanHint();
}

// Ctrl+Z and H act as the controls do, and only while the game screen is the one in front.
void PracticeHelpers::ReadKeys() {
    const eng::Input& input = GetScene().GetInput();
    const bool undo = input.KeyDown(eng::Key::ctrlZ);
    const bool hint = input.KeyDown(eng::Key::h);
    if (!(undo || hint) || !Screen()) return;
    const RoundView round = Screen()->Round();
    if (!round.IsPractice() || !round.ScreenInFront()) return;
    if (undo) Undo();
    if (hint) Hint();
}

// The board is asked for only once a round is under way: the helpers must never be the first to
// bring the board model into being.
bool PracticeHelpers::CanUndo() const {
    if (!Screen()) return false;
    const RoundView round = Screen()->Round();
    if (!round.IsPractice() || !round.PersonToMove()) return false;
    const DataBoard* board = round.Board();
    if (!board || board->isEnd()) return false;
    // Against the computer, the person's move and the computer's answer; an opening of the
    // computer's stays.
    return board->moves().size() >= (round.VsComputer() ? 2u : 1u);
}

void PracticeHelpers::Undo() {
    if (!CanUndo()) {
        eng::log::Info("Undo refused: nothing of the person's to take back now");
        return;
    }
    HideHint();
    Screen()->TakeBack(Screen()->Round().VsComputer() ? 2 : 1);
    UpdateControls();
}

bool PracticeHelpers::CanHint() const {
    if (!Screen()) return false;
    const RoundView round = Screen()->Round();
    if (!round.IsPractice() || !round.PersonToMove()) return false;
    const DataBoard* board = round.Board();
    return board && !board->isEnd();
}

void PracticeHelpers::Hint() {
    if (!CanHint()) {
        eng::log::Info("Hint refused: no person is to move now");
        return;
    }
    const RoundView round = Screen()->Round();
    const DataBoard& board = *round.Board();
    const auto level = round.Level();
    if (!advisor_) advisor_ = std::make_unique<Advisor>();
    const int cell =
        advisor_->Advise(board.GetChessBoard(), board.rowNum(), level->LinkNum, round.ToMove());
    eng::log::Info("Hint side = ", Name(round.ToMove()), ", cell = ", cell);
    HideHint();
    if (!round.InBoard(cell) || !parts_.hintMark) return;
    hintCell_ = cell;
    const float side = round.CellSide();
    parts_.hintMark->sizeDelta = {side, side};
    parts_.hintMark->anchoredPosition = UIGame::CellPosition(cell, board.rowNum(), side);
    parts_.hintMark->SetActive(true);
    hintRoutine_ = StartRoutine(PulseHint());
}

// Swells and fades the mark kHintPulses times, then takes it away. The tween keeps the window
// loop drawing while it plays; the routine's waits only time the turns.
eng::Routine PracticeHelpers::PulseHint() {
    for (int i = 0; i < kHintPulses; ++i) {
        if (parts_.hintPulse) {
            parts_.hintPulse->Sample(0.0f);
            parts_.hintPulse->PlayForward();
        }
        co_await eng::WaitSeconds{kHintPulseSeconds};
        if (parts_.hintPulse) parts_.hintPulse->PlayReverse();
        co_await eng::WaitSeconds{kHintPulseSeconds};
    }
    hintRoutine_ = {};
    HideHint();
}

void PracticeHelpers::HideHint() {
    if (hintRoutine_) StopRoutine(hintRoutine_);
    hintRoutine_ = {};
    hintCell_ = -1;
    if (parts_.hintPulse) parts_.hintPulse->SetEnabled(false);
    if (parts_.hintMark) parts_.hintMark->SetActive(false);
}
