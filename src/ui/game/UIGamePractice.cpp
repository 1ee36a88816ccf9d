// The game screen's practice helpers: undo, the advisor's hint and the computer's view. They are
// part of UIGame (they act on its round), kept in a file of their own.
#include "ui/game/UIGame.h"

#include <algorithm>
#include <string>

#include "advisor/Advisor.h"
#include "app/GameContrl.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TweenPlayer.h"
#include "rules/DataBoard.h"
#include "rules/players/DataAI.h"
#include "rules/players/DataPlayer.h"
#include "ui/game/UICell.h"

namespace {

std::shared_ptr<DataLevel> PresentLevel() {
    const GameContrl* ctrl = GameContrl::gGameCtrl;
    return ctrl ? ctrl->GetPresentLevel() : nullptr;
}

}  // namespace

bool UIGame::IsPractice() const {
    const auto level = PresentLevel();
    return level && level->ID == 0;
}

bool UIGame::OffersComputerView() const {
    return IsPractice() && playerX && playerX->isAI();
}

// Shown for the present level when a round's board is set up; absent, not only disabled, on a
// built-in level, so neither the pointer, Tab nor a script can reach them.
void UIGame::ShowHelpers() {
    const bool practice = IsPractice();
    if (uiUndo) uiUndo->GetNode().SetActive(practice);
    if (uiHint) uiHint->GetNode().SetActive(practice);
    if (uiView) {
        uiView->GetNode().SetActive(OffersComputerView());
        // Set before the round's first frame; the listener only shows what the player chose.
        uiView->SetIsOn(OffersComputerView() && computerViewWanted_);
    }
    UpdateHelpers();
}

void UIGame::UpdateHelpers() {
    if (uiUndo) uiUndo->interactable = CanUndo();
    if (uiHint) uiHint->interactable = CanHint();
}

bool UIGame::IsTopDialog() const {
    if (IsClosing() || !GetNode().ActiveInHierarchy()) return false;
    for (const eng::Component* c : GetScene().AllComponents()) {
        const auto* dialog = dynamic_cast<const UIDialog*>(c);
        if (dialog && dialog != this && dialog->GetNode().ActiveInHierarchy()) return false;
    }
    return true;
}

// Ctrl+Z, H and V act as the controls do, and only while the game screen is the one in front.
void UIGame::ReadHelperKeys() {
    const eng::Input& input = GetScene().GetInput();
    const bool undo = input.KeyDown(eng::Key::ctrlZ);
    const bool hint = input.KeyDown(eng::Key::h);
    const bool view = input.KeyDown(eng::Key::v);
    if (!(undo || hint || view) || !IsPractice() || !IsTopDialog()) return;
    if (undo) Undo();
    if (hint) Hint();
    if (view && uiView && OffersComputerView()) uiView->SetIsOn(!uiView->IsOn());
}

// The board is asked for only once a round is under way: the helpers must never be the first to
// bring the board model into being.
bool UIGame::CanUndo() const {
    if (!IsPractice() || !PersonToMove()) return false;
    const DataBoard* board = DataBoard::Instance();
    if (!board || board->isEnd()) return false;
    const std::vector<int>& moves = board->moves();
    if (playerX && playerX->isAI()) {
        // The person's move and the computer's answer; an opening of the computer's stays.
        return moves.size() >= 2;
    }
    return !moves.empty();
}

void UIGame::Undo() {
    if (!CanUndo()) {
        eng::log::Info("Undo refused: nothing of the person's to take back now");
        return;
    }
    DataBoard& board = *DataBoard::Instance();
    const bool vsComputer = playerX && playerX->isAI();
    const std::vector<int> before = board.moves();
    const int count = vsComputer ? 2 : 1;
    HideHint();
    if (!board.TakeBackSteps(count)) return;
    if (playerX) playerX->TakeBackTo(board.stepNum());

    for (std::size_t i = board.moves().size(); i < before.size(); ++i)
        if (before[i] >= 0 && std::size_t(before[i]) < mListCells.size())
            mListCells[std::size_t(before[i])]->SetPiece(Define::Pieces::empty);
    // Each player's last cell is the one it played last among the moves that remain.
    const std::vector<Define::Pieces> cells = board.GetChessBoard();
    for (DataPlayer* player : {playerO.get(), playerX.get()}) {
        if (!player) continue;
        player->ResetHitCell();
        for (int cell : board.moves())
            if (cells[std::size_t(cell)] == player->piece()) player->SetHitCell(cell);
    }
    MarkLastMove(board.lastCell());
    toMove_ = board.lastCell() >= 0 ? OtherSide(cells[std::size_t(board.lastCell())]) : opener_;
    state = toMove_ == Define::Pieces::O ? State::playerO_turn : State::playerX_turn;
    PrintDebugScore();
    ShowStatus();
    UpdateHelpers();
}

bool UIGame::CanHint() const {
    if (!IsPractice() || !PersonToMove()) return false;
    const DataBoard* board = DataBoard::Instance();
    return board && !board->isEnd();
}

void UIGame::Hint() {
    if (!CanHint()) {
        eng::log::Info("Hint refused: no person is to move now");
        return;
    }
    const DataBoard& board = *DataBoard::Instance();
    const auto level = PresentLevel();
    if (!advisor) advisor = std::make_unique<Advisor>();
    const int cell =
        advisor->Advise(board.GetChessBoard(), board.rowNum(), level->LinkNum, toMove_);
    eng::log::Info("Hint side = ", Name(toMove_), ", cell = ", cell);
    HideHint();
    if (cell < 0 || std::size_t(cell) >= mListCells.size() || !uiHintMark || !mGrid) return;
    hintCell_ = cell;
    const float side = mGrid->cellSize.x;
    uiHintMark->sizeDelta = {side, side};
    uiHintMark->anchoredPosition = CellPosition(cell, board.rowNum(), side);
    uiHintMark->SetActive(true);
    hintRoutine_ = StartRoutine(PulseHint());
}

// Swells and fades the mark kHintPulses times, then takes it away. The tween keeps the window
// loop drawing while it plays; the routine's waits only time the turns.
eng::Routine UIGame::PulseHint() {
    for (int i = 0; i < kHintPulses; ++i) {
        if (uiHintPulse) {
            uiHintPulse->Sample(0.0f);
            uiHintPulse->PlayForward();
        }
        co_await eng::WaitSeconds{kHintPulseSeconds};
        if (uiHintPulse) uiHintPulse->PlayReverse();
        co_await eng::WaitSeconds{kHintPulseSeconds};
    }
    hintRoutine_ = {};
    HideHint();
}

void UIGame::HideHint() {
    if (hintRoutine_) StopRoutine(hintRoutine_);
    hintRoutine_ = {};
    hintCell_ = -1;
    if (uiHintPulse) uiHintPulse->SetEnabled(false);
    if (uiHintMark) uiHintMark->SetActive(false);
}

void UIGame::SetComputerView(bool shown) {
    if (OffersComputerView()) computerViewWanted_ = shown;
    RefreshComputerView();
}

bool UIGame::ComputerViewShown() const {
    return OffersComputerView() && uiView && uiView->IsOn();
}

// Each empty cell's evaluation over a tint from faint, at the lowest score among the empty
// cells, to full at the highest: where the computer is likely to play stands out.
void UIGame::RefreshComputerView() {
    const bool shown = ComputerViewShown();
    const auto* ai = dynamic_cast<const DataAI*>(playerX.get());
    int low = 0, high = 0;
    bool any = false;
    if (shown && ai)
        for (const UICell* cell : mListCells) {
            if (cell->pieces() != Define::Pieces::empty) continue;
            const int score = ai->DebugGetCellScore(cell->cellIndex());
            low = any ? std::min(low, score) : score;
            high = any ? std::max(high, score) : score;
            any = true;
        }
    for (UICell* cell : mListCells) {
        if (!shown || !ai) {
            cell->HideHeat();
            continue;
        }
        const int score = ai->DebugGetCellScore(cell->cellIndex());
        cell->ShowHeat(HeatOf(score, low, high), std::to_string(score));
    }
}

float UIGame::HeatOf(int score, int low, int high) {
    return high > low ? float(score - low) / float(high - low) : 0.0f;
}
