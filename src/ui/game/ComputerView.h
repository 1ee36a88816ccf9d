#pragma once
// The computer's view, a practice helper against the computer (V): each empty cell shows the
// computer's present evaluation of it over a warm tint, from faint at the lowest score among the
// empty cells to full at the highest, so where the computer is likely to play stands out. The
// player's choice holds for the rest of the run; it is not one of the stored settings, so every
// run starts with the view off.
#include "ui/game/RoundListener.h"

namespace eng {
class Text;
class Toggle;
}  // namespace eng

class ComputerView : public RoundListener {
  public:
    // The switch, and the one-line legend shown with the view (either may be missing).
    ComputerView(eng::Toggle* toggle, eng::Text* legend) : toggle_(toggle), legend_(legend) {}

    // True when the view can be shown: a practice game against the computer.
    bool Offered() const;
    // Shows or hides the view (the toggle's listener); kept as the player's choice while offered.
    void SetShown(bool shown);
    bool Shown() const;
    eng::Toggle* Switch() const { return toggle_; }
    // The tint of `score` on a view whose empty cells score `low` to `high`.
    static float HeatOf(int score, int low, int high);

  private:
    void OnRoundSetUp() override;
    void OnRoundStarted() override { Refresh(); }
    void OnMovePlayed(int cell) override;
    void OnEvaluated() override { Refresh(); }
    void OnTakenBack() override { Refresh(); }
    void BeforeStep() override;

    void Refresh();

    eng::Toggle* toggle_ = nullptr;
    eng::Text* legend_ = nullptr;
    bool wanted_ = false;
};
