#pragma once
// View trees of the game screen, the result dialog and the rating prompt.
namespace eng {
class Scene;
}
class UIGame;
class UITipGameScore;
class UITipRate;

class GameViews {
  public:
    // "UIGame": Back, Score, Options, the turn indicator, goal icons, and the square "Canvas"
    // holding "Board" (the cells, by index) with "LineArea" over it.
    static UIGame& BuildGame(eng::Scene& scene);
    // "UITipGameScore": the outcome panels, score, level wins, and Next, TryAgain, BackToMenu.
    static UITipGameScore& BuildGameScore(eng::Scene& scene);
    // "UITipRate": Star1 ... Star5 with their marks, and Continue.
    static UITipRate& BuildRate(eng::Scene& scene);

    // Side of the square board, in canvas units.
    static constexpr float kBoardSide = 680.0f;
};
