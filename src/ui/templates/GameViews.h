#pragma once
// View tree of the game screen.
namespace eng {
class Scene;
}
class UIGame;

class GameViews {
  public:
    // "UIGame": Back, the goal icons and Options along the top; the turn indicator "Turn" with
    // the sides' names "SideO" and "SideX" around the "Score"; the status line "Status"; and
    // the square "Canvas" holding "Board" (the cells, by index) with "LineArea" over it.
    static UIGame& BuildGame(eng::Scene& scene);

    // Side of the square board, in canvas units.
    static constexpr float kBoardSide = 680.0f;
};
