/*
 * Paints the computer's cell scores on the board and keeps the toggle, the V key and the player's
 * wish in agreement. Round events lead to Refresh, which first finds the score range over the
 * empty cells and then gives each cell its heat and number, or hides them.
 */
#include "ui/game/ComputerView.h"

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "rules/players/DataAI.h"
#include "ui/game/RoundView.h"
#include "ui/game/UICell.h"

bool ComputerView::Offered() const {
    if (!Screen()) return false;
    const RoundView round = Screen()->Round();
    return round.IsPractice() && round.VsComputer();
}

bool ComputerView::Shown() const {
    return Offered() && toggle_ && toggle_->IsOn();
}

void ComputerView::SetShown(bool shown) {
    // Setting the toggle off for a round that does not offer the view must not erase the wish,
    // which OnRoundSetUp applies again in the next practice round against the computer.
    if (Offered()) wanted_ = shown;
    Refresh();
}

// Set before the round's first frame; the toggle's listener only shows what the player chose.
void ComputerView::OnRoundSetUp() {
    if (!toggle_) return;
    toggle_->GetNode().SetActive(Offered());
    toggle_->SetIsOn(Offered() && wanted_);
}

void ComputerView::OnMovePlayed(int cell) {
    (void)cell;
    Refresh();
}

// V acts as the toggle does, and only while the game screen is the one in front.
void ComputerView::BeforeStep() {
    if (!Screen() || !GetScene().GetInput().KeyDown(eng::Key::v)) return;
    const RoundView round = Screen()->Round();
    if (toggle_ && Offered() && round.ScreenInFront()) toggle_->SetIsOn(!toggle_->IsOn());
}

void ComputerView::Refresh() {
    if (!Screen()) return;
    const RoundView round = Screen()->Round();
    const bool shown = Shown();
    if (legend_) legend_->GetNode().SetActive(shown);
    const DataAI* ai = round.Computer();
    int low = 0, high = 0;
    // Tells whether a score has been seen. The first one seeds both ends; starting from 0 would
    // stretch a range of 5 to 9 into 0 to 9.
    bool any = false;
    if (shown && ai)
        for (const UICell* cell : round.Cells()) {
            if (cell->pieces() != Define::Pieces::empty) continue;
            const int score = ai->DebugGetCellScore(cell->cellIndex());
            low = any ? std::min(low, score) : score;
            high = any ? std::max(high, score) : score;
            any = true;
        }
    for (UICell* cell : round.Cells()) {
        if (!shown || !ai) {
            cell->HideHeat();
            continue;
        }
        const int score = ai->DebugGetCellScore(cell->cellIndex());
        cell->ShowHeat(HeatOf(score, low, high), std::to_string(score));
    }
}

float ComputerView::HeatOf(int score, int low, int high) {
    // With scores from 10 to 30, a score of 15 gives 5 / 20 = 0.25. Equal ends give 0, which also
    // avoids dividing by zero.
    return high > low ? float(score - low) / float(high - low) : 0.0f;
}
