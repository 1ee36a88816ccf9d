#include "ui/templates/GameViews.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TweenPlayer.h"
#include "ui/game/CellMarks.h"
#include "ui/game/ComputerView.h"
#include "ui/game/GameStatus.h"
#include "ui/game/PracticeHelpers.h"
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

// The scoreboard under the top bar: each side's name and piece, the score between them, and a
// marker under the side to move that the screen's tween slides from O (start) to X (end).
constexpr float kPieceX = 110.0f;

eng::TweenPlayer& TurnIndicator(Node& root, UIGame& game, GameStatus::Parts& status) {
    Node& tip = root.CreateChild("Turn");
    ViewKit::PlaceFromTop(tip, 195.0f, {680.0f, 110.0f});
    // The names stand beside their pieces: O's ends at its piece, X's begins at its piece.
    const Vec2 nameSize{200.0f, 60.0f};
    status.sideO = &ViewKit::Label(tip, "SideO", "You", 34.0f, 45.0f, nameSize, Palette::ink, true);
    status.sideO->GetNode().anchoredPosition.x = -kPieceX - 40.0f - nameSize.x * 0.5f;
    status.sideO->align = eng::Text::Align::right;
    ViewKit::Picture(tip, "TurnO", "art/o.svg", 45.0f, {64.0f, 64.0f}, -kPieceX);
    game.mScoreTxt =
        &ViewKit::Label(tip, "Score", "0 : 0", 56.0f, 45.0f, {180.0f, 80.0f}, Palette::ink, true);
    ViewKit::Picture(tip, "TurnX", "art/x.svg", 45.0f, {64.0f, 64.0f}, kPieceX);
    status.sideX =
        &ViewKit::Label(tip, "SideX", "Computer", 34.0f, 45.0f, nameSize, Palette::ink, true);
    status.sideX->GetNode().anchoredPosition.x = kPieceX + 40.0f + nameSize.x * 0.5f;
    status.sideX->align = eng::Text::Align::left;
    Node& marker = tip.CreateChild("CurrentTip");
    marker.SetAnchors({0.5f, 0.0f});
    marker.sizeDelta = {88.0f, 10.0f};
    marker.anchoredPosition = {-kPieceX, 6.0f};
    auto& bar = marker.AddComponent<eng::Image>();
    bar.color = Palette::gold;
    bar.cornerRadius = 5.0f;
    auto& tween = marker.AddComponent<eng::TweenPlayer>();
    tween.duration = 0.25f;
    tween.TweenPosition({-kPieceX, 6.0f}, {kPieceX, 6.0f});
    tween.SetEnabled(false);
    return tween;
}

// The pulse that shows the advised cell: a gold ring over the cell, swelling and fading.
void HintMark(Node& canvas, PracticeHelpers::Parts& helpers) {
    Node& mark = canvas.CreateChild("HintMark");
    mark.SetAnchors({0.0f, 1.0f});
    mark.pivot = {0.5f, 0.5f};
    mark.sizeDelta = {100.0f, 100.0f};
    auto& ring = mark.AddComponent<eng::Image>();
    ring.color = Palette::gold;
    ring.cornerRadius = 14.0f;
    ring.outline = 9.0f;
    auto& pulse = mark.AddComponent<eng::TweenPlayer>();
    pulse.duration = PracticeHelpers::kHintPulseSeconds;
    pulse.ease = eng::TweenPlayer::Ease::easeInOut;
    pulse.TweenScale({0.82f, 0.82f}, {1.04f, 1.04f});
    pulse.TweenAlpha(0.35f, 1.0f);
    pulse.SetEnabled(false);
    mark.SetActive(false);
    helpers.hintMark = &mark;
    helpers.hintPulse = &pulse;
}

// Undo and Hint under the board, the computer's view below them; shown only in practice games.
void PracticeControls(Node& root, PracticeHelpers::Parts& helpers, eng::Toggle*& view) {
    constexpr float kRowY = 340.0f + GameViews::kBoardSide + 78.0f;
    helpers.undo = &ViewKit::Button(root, "Undo", "Undo", kRowY, {250.0f, 88.0f},
                                    ViewKit::Style::secondary, -135.0f);
    helpers.hint = &ViewKit::Button(root, "Hint", "Hint", kRowY, {250.0f, 88.0f},
                                    ViewKit::Style::secondary, 135.0f);
    view = &ViewKit::Toggle(root, "View", "Computer's view", kRowY + 100.0f, 520.0f);
    view->SetIsOn(false);
    for (Node* control : {&helpers.undo->GetNode(), &helpers.hint->GetNode(), &view->GetNode()})
        control->SetActive(false);
}

// The views beside the screen's own parts, each a component on the screen's node (added after
// the screen, which they listen to).
void AddRoundViews(Node& root, const GameStatus::Parts& status,
                   const PracticeHelpers::Parts& helpers, eng::Toggle* view) {
    root.AddComponent<GameStatus>(status);
    root.AddComponent<CellMarks>();
    auto& practice = root.AddComponent<PracticeHelpers>(helpers);
    helpers.undo->AddListener([&practice] { practice.Undo(); });
    helpers.hint->AddListener([&practice] { practice.Hint(); });
    auto& computerView = root.AddComponent<ComputerView>(view);
    view->AddListener([&computerView](bool on) { computerView.SetShown(on); });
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
    ViewKit::Button(root, "Options", "Options", 80.0f, {210.0f, 88.0f}, ViewKit::Style::secondary,
                    245.0f)
        .AddListener([&game] { game.Options(); });
    GameStatus::Parts status;
    game.mCurrentTip = &TurnIndicator(root, game, status);
    status.status =
        &ViewKit::Label(root, "Status", "", 44.0f, 290.0f, {680.0f, 64.0f}, Palette::ink, true);

    // The goal sits in the top bar, between Back and Options.
    const eng::Vec2 goalSize{320.0f, 60.0f};
    game.uiGoal3 =
        &ViewKit::Label(root, "Goal3", "3 in a row", 36.0f, 80.0f, goalSize, Palette::softInk)
             .GetNode();
    game.uiGoal4 =
        &ViewKit::Label(root, "Goal4", "4 in a row", 36.0f, 80.0f, goalSize, Palette::softInk)
             .GetNode();
    game.uiGoal5 =
        &ViewKit::Label(root, "Goal5", "5 in a row", 36.0f, 80.0f, goalSize, Palette::softInk)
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
    PracticeHelpers::Parts helpers;
    eng::Toggle* view = nullptr;
    HintMark(canvas, helpers);
    PracticeControls(root, helpers, view);
    AddRoundViews(root, status, helpers, view);
    return game;
}
