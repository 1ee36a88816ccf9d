#pragma once
// The game screen's status line (whose turn it is, the computer thinking, the outcome) and the
// sides' names beside the score: "You" and "Computer" against the computer, "O" and "X"
// between two people.
#include <string>

#include "ui/game/RoundListener.h"

namespace eng {
class Text;
}

class GameStatus : public RoundListener {
  public:
    struct Parts {
        eng::Text* status = nullptr;
        eng::Text* sideO = nullptr;
        eng::Text* sideX = nullptr;
    };
    explicit GameStatus(const Parts& parts) : parts_(parts) {}

    // What the status line says now (empty while no round is shown).
    std::string Text() const;
    const Parts& Views() const { return parts_; }

  private:
    void OnRoundSetUp() override;
    void OnRoundStarted() override { Show(); }
    void OnTakenBack() override { Show(); }
    void AfterStep() override { Show(); }
    void Show();

    Parts parts_;
};
