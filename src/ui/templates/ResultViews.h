#pragma once
// View trees of the result dialog and the rating prompt.
namespace eng {
class Scene;
}
class UITipGameScore;
class UITipRate;

class ResultViews {
  public:
    // "UITipGameScore": the outcome panels, score, level wins, and Next, TryAgain, BackToMenu.
    static UITipGameScore& BuildGameScore(eng::Scene& scene);
    // "UITipRate": Star1 ... Star5 with their marks, and Continue.
    static UITipRate& BuildRate(eng::Scene& scene);
};
