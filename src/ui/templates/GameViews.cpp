#include "ui/templates/GameViews.h"

#include <string>

#include "engine/Audio.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/TweenPlayer.h"
#include "engine/widgets/Visuals.h"
#include "ui/game/UIGame.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using eng::Vec2;
using Palette = ViewKit::Palette;

namespace {

// A node that covers its parent.
Node& Layer(Node& parent, const std::string& name) {
    Node& node = parent.CreateChild(name);
    node.Stretch();
    return node;
}

// The turn indicator: O on the left, X on the right, and a marker under the side to move that
// the screen's tween slides from O (start) to X (end).
eng::TweenPlayer& TurnIndicator(Node& root) {
    Node& tip = root.CreateChild("Turn");
    ViewKit::PlaceFromTop(tip, 200.0f, {360.0f, 96.0f});
    ViewKit::Picture(tip, "TurnO", "art/o.svg", 40.0f, {64.0f, 64.0f}, -90.0f);
    ViewKit::Picture(tip, "TurnX", "art/x.svg", 40.0f, {64.0f, 64.0f}, 90.0f);
    Node& marker = tip.CreateChild("CurrentTip");
    marker.SetAnchors({0.5f, 0.0f});
    marker.sizeDelta = {88.0f, 10.0f};
    marker.anchoredPosition = {-90.0f, 6.0f};
    auto& bar = marker.AddComponent<eng::Image>();
    bar.color = Palette::gold;
    bar.cornerRadius = 5.0f;
    auto& tween = marker.AddComponent<eng::TweenPlayer>();
    tween.duration = 0.25f;
    tween.TweenPosition({-90.0f, 6.0f}, {90.0f, 6.0f});
    tween.SetEnabled(false);
    return tween;
}

}  // namespace

UIGame& GameViews::BuildGame(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UIGame");
    ViewKit::Backdrop(root, Palette::background);
    auto& game = root.AddComponent<UIGame>();
    game.aniDialog = &ViewKit::DialogAnimation(root);

    ViewKit::Button(root, "Back", "Back", 80.0f, {150.0f, 88.0f}, ViewKit::Style::secondary,
                    -270.0f)
        .AddListener([&game] { game.OnClose(); });
    game.mScoreTxt =
        &ViewKit::Label(root, "Score", "0 : 0", 56.0f, 80.0f, {280.0f, 88.0f}, Palette::ink, true);
    ViewKit::Button(root, "Options", "Options", 80.0f, {210.0f, 88.0f}, ViewKit::Style::secondary,
                    245.0f)
        .AddListener([&game] { game.Options(); });
    game.mCurrentTip = &TurnIndicator(root);

    game.uiGoal3 = &ViewKit::Label(root, "Goal3", "3 in a row", 40.0f, 290.0f, {400.0f, 60.0f},
                                   Palette::softInk)
                        .GetNode();
    game.uiGoal4 = &ViewKit::Label(root, "Goal4", "4 in a row", 40.0f, 290.0f, {400.0f, 60.0f},
                                   Palette::softInk)
                        .GetNode();
    game.uiGoal5 = &ViewKit::Label(root, "Goal5", "5 in a row", 40.0f, 290.0f, {400.0f, 60.0f},
                                   Palette::softInk)
                        .GetNode();
    game.uiGoal4->SetActive(false);
    game.uiGoal5->SetActive(false);

    Node& canvas = root.CreateChild("Canvas");
    ViewKit::PlaceFromTop(canvas, 340.0f + kBoardSide * 0.5f, {kBoardSide, kBoardSide});
    auto& face = canvas.AddComponent<eng::Image>();
    face.color = Palette::panel;
    face.cornerRadius = 16.0f;
    game.mCanvas = &canvas;

    Node& board = Layer(canvas, "Board");
    auto& grid = board.AddComponent<eng::GridLayout>();
    grid.columns = 3;
    grid.cellSize = {kBoardSide / 3.0f, kBoardSide / 3.0f};
    game.mCellsList = &board;
    game.mGrid = &grid;
    game.mLineArea = &Layer(canvas, "LineArea");
    return game;
}
