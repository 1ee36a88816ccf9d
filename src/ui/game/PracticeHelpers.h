#pragma once
// Two of the practice games' helpers (custom and two-player games): Undo (Ctrl+Z) takes back
// the person's last move, with the computer's answer to it; Hint (H) pulses the cell the
// advisor recommends for the side to move. On built-in levels they are not there at all, so
// neither the pointer, Tab nor a script can reach them.
#include <memory>

#include "engine/Routine.h"
#include "ui/game/RoundListener.h"

namespace eng {
class Button;
class Node;
class TweenPlayer;
}  // namespace eng
class Advisor;

class PracticeHelpers : public RoundListener {
  public:
    struct Parts {
        eng::Button* undo = nullptr;
        eng::Button* hint = nullptr;
        eng::Node* hintMark = nullptr;  // the ring over the hinted cell
        eng::TweenPlayer* hintPulse = nullptr;
    };
    explicit PracticeHelpers(const Parts& parts);
    ~PracticeHelpers() override;

    // One swell (or fade) of the hint's pulse; three of each make the hint's 1.5 s.
    static constexpr float kHintPulseSeconds = 0.25f;
    static constexpr int kHintPulses = 3;

    // True when an undo would act: a practice game, a person to move in a round under way, and
    // a move of that person's to take back.
    bool CanUndo() const;
    // Takes back the person's last move (and the computer's answer to it). Refused (logged,
    // nothing changes) when CanUndo is false.
    void Undo();
    // True when a hint can be given: a practice game with a person to move in a round under way.
    bool CanHint() const;
    // Pulses the advisor's cell for the side to move for about 1.5 s; plays nothing and leaves
    // the round and its random draws alone. Refused (logged) when CanHint is false.
    void Hint();
    // The cell the hint pulses now, or -1.
    int HintCell() const { return hintCell_; }
    const Parts& Views() const { return parts_; }

  private:
    void OnRoundSetUp() override;
    void OnRoundStarted() override;
    void OnMovePlayed(int cell) override;
    void OnTakenBack() override { UpdateControls(); }
    void BeforeStep() override { ReadKeys(); }
    void AfterStep() override { UpdateControls(); }
    void OnScreenClosed() override { HideHint(); }

    void UpdateControls();
    void ReadKeys();
    void HideHint();
    eng::Routine PulseHint();

    Parts parts_;
    int hintCell_ = -1;
    eng::RoutineId hintRoutine_;
    std::unique_ptr<Advisor> advisor_;
};
