#pragma once
// What the board shows of where play is: the ring on the last move played, a faint preview of
// the piece a press would place on the empty cell under the mouse (or with the keyboard focus)
// while a person is to move, and the keyboard's way back to the board when a round begins
// from the keyboard.
#include "ui/game/RoundListener.h"

class CellMarks : public RoundListener {
  public:
    // The index of the cell marked as the last move, or -1.
    int LastMoveCell() const { return lastMoveCell_; }

  private:
    void OnRoundSetUp() override;
    void OnRoundStarted() override;
    void OnMovePlayed(int cell) override { MarkLastMove(cell); }
    void OnTakenBack() override;
    void AfterStep() override { ShowPreview(); }
    void OnScreenClosed() override;

    void MarkLastMove(int cell);
    void ShowPreview();
    void FocusBoard();

    int lastMoveCell_ = -1;
    int previewCell_ = -1;
};
