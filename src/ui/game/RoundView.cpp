/*
 * Answers questions about a round straight from the UIGame it refers to, keeping no copy, so an
 * answer holds only for the moment of the call. The level comes from GameContrl and the board from
 * DataBoard instead. A view must not outlive its screen.
 */
#include "ui/game/RoundView.h"

#include "app/GameContrl.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/GridLayout.h"
#include "rules/DataBoard.h"
#include "rules/DataLevel.h"
#include "rules/players/DataAI.h"
#include "rules/players/DataPlayer.h"

UIGame::State RoundView::State() const {
    return game_.state;
}

bool RoundView::Shown() const {
    return game_.roundShown_;
}

Define::Pieces RoundView::ToMove() const {
    return game_.toMove_;
}

Define::Pieces RoundView::Opener() const {
    return game_.opener_;
}

// playerX_turn is also entered when the computer plays X, so the player is checked too; during its
// pause the state is ide, which gives false.
bool RoundView::PersonToMove() const {
    return game_.state == UIGame::State::playerO_turn ||
           (game_.state == UIGame::State::playerX_turn && game_.playerX && !game_.playerX->isAI());
}

bool RoundView::VsComputer() const {
    return game_.playerX && game_.playerX->isAI();
}

bool RoundView::IsPractice() const {
    const auto level = Level();
    return level && level->IsInfiniteMode();
}

std::shared_ptr<DataLevel> RoundView::Level() const {
    return GameContrl::PresentLevel();
}

const std::vector<UICell*>& RoundView::Cells() const {
    return game_.mListCells;
}

bool RoundView::InBoard(int cell) const {
    return cell >= 0 && std::size_t(cell) < game_.mListCells.size();
}

const DataPlayer* RoundView::PlayerO() const {
    return game_.playerO.get();
}

const DataPlayer* RoundView::PlayerX() const {
    return game_.playerX.get();
}

// The cast gives null for a person and for a missing playerX alike.
const DataAI* RoundView::Computer() const {
    return dynamic_cast<const DataAI*>(game_.playerX.get());
}

const DataBoard* RoundView::Board() const {
    return game_.roundShown_ ? DataBoard::Instance() : nullptr;
}

float RoundView::CellSide() const {
    return game_.mGrid ? game_.mGrid->cellSize.x : 0.0f;
}

bool RoundView::ScreenInFront() const {
    if (game_.IsClosing() || !game_.GetNode().ActiveInHierarchy()) return false;
    // Another active dialog anywhere in the scene is enough to refuse, whatever its place; the
    // screen is itself a UIDialog, so it is skipped.
    for (const eng::Component* c : game_.GetScene().AllComponents()) {
        const auto* dialog = dynamic_cast<const UIDialog*>(c);
        if (dialog && dialog != &game_ && dialog->GetNode().ActiveInHierarchy()) return false;
    }
    return true;
}
