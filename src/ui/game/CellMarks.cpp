#include "ui/game/CellMarks.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "rules/DataBoard.h"
#include "ui/game/RoundView.h"
#include "ui/game/UICell.h"

// New cells carry no marks.
void CellMarks::OnRoundSetUp() {
    lastMoveCell_ = -1;
    previewCell_ = -1;
}

void CellMarks::OnRoundStarted() {
    lastMoveCell_ = -1;
    FocusBoard();
}

void CellMarks::OnTakenBack() {
    const DataBoard* board = Screen() ? Screen()->Round().Board() : nullptr;
    MarkLastMove(board ? board->lastCell() : -1);
}

void CellMarks::OnScreenClosed() {
    lastMoveCell_ = -1;
    previewCell_ = -1;
}

// The last move carries the mark until the next one.
void CellMarks::MarkLastMove(int cell) {
    if (!Screen()) return;
    const RoundView round = Screen()->Round();
    const auto& cells = round.Cells();
    if (round.InBoard(lastMoveCell_)) cells[std::size_t(lastMoveCell_)]->SetLastMove(false);
    lastMoveCell_ = round.InBoard(cell) ? cell : -1;
    if (round.InBoard(cell)) cells[std::size_t(cell)]->SetLastMove(true);
}

// The cell a press would play on: under the mouse, or with the keyboard focus when the keyboard
// was used last. Only while a person is to move.
void CellMarks::ShowPreview() {
    if (!Screen()) return;
    const RoundView round = Screen()->Round();
    int target = -1;
    bool pressed = false;
    const eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    if (events && round.PersonToMove()) {
        const eng::Control* control = events->KeyboardLastUsed() && events->FocusVisible()
                                          ? events->Focused()
                                          : events->Hovered();
        const UICell* cell = control ? control->GetNode().GetComponent<UICell>() : nullptr;
        // Not over the computer's number on the cell: the number is what is read there.
        if (cell && cell->GetNode().Parent() == round.CellsParent() && !cell->HeatShown()) {
            target = cell->cellIndex();
            pressed = control->IsPressed();
        }
    }
    const auto& cells = round.Cells();
    if (previewCell_ != target && round.InBoard(previewCell_))
        cells[std::size_t(previewCell_)]->ShowPreview(Define::Pieces::empty, false);
    previewCell_ = target;
    if (round.InBoard(target)) cells[std::size_t(target)]->ShowPreview(round.ToMove(), pressed);
}

// A round begun from the keyboard (a level chosen with Enter, Try again pressed with Enter)
// goes on from the keyboard: the focus comes to the board unless it already rests somewhere
// usable.
void CellMarks::FocusBoard() {
    eng::EventSystem* events = eng::EventSystem::Of(GetScene());
    if (!events || !events->KeyboardLastUsed() || !Screen()) return;
    if (const eng::Control* focused = events->Focused(); focused && focused->IsInteractable())
        return;
    if (eng::Control* first = Screen()->FirstFocusOfBoard()) events->SetFocus(first, true);
}
