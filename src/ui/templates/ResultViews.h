#pragma once
// View trees of the result dialog and the rating prompt.
namespace eng {
class Scene;
}
class UITipGameScore;
class UITipRate;

class ResultViews {
  public:
    // "UITipGameScore": on the card "Panel" the outcome panels, score, level wins, Next (or
    // "NextLocked", the wins still missing), TryAgain, BackToMenu and SeeBoard; below the board
    // "ShowResult", shown while the card is put aside.
    static UITipGameScore& BuildGameScore(eng::Scene& scene);
    // "UITipRate": Star1 ... Star5 with their fills ("Fill") and marks ("Mark"), and Continue.
    static UITipRate& BuildRate(eng::Scene& scene);
};
