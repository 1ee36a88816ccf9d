#pragma once
// The game screen's status line (whose turn it is, the computer thinking, the outcome), the
// sides' names beside the score ("You" and "Computer" against the computer, "O" and "X" between
// two people), and the caption that names the game: "Level 3 · easy", "Custom · 9x9 · hard" or
// "Two players · 5x5".
#include <string>

#include "ui/game/RoundListener.h"

namespace eng {
class Text;
}
class DataLevel;

class GameStatus : public RoundListener {
  public:
    struct Parts {
        eng::Text* status = nullptr;
        eng::Text* sideO = nullptr;
        eng::Text* sideX = nullptr;
        eng::Text* caption = nullptr;
    };
    explicit GameStatus(const Parts& parts) : parts_(parts) {}

    // What the status line says now (empty while no round is shown).
    std::string Text() const;
    // The caption naming a game on `level`.
    static std::string Caption(const DataLevel& level);
    const Parts& Views() const { return parts_; }

  private:
    void OnRoundSetUp() override;
    void OnRoundStarted() override { Show(); }
    void OnTakenBack() override { Show(); }
    void AfterStep() override { Show(); }
    void Show();

    Parts parts_;
};
