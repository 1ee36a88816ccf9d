#include "ui/templates/GameViews.h"

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TweenPlayer.h"
#include "ui/dialogs/UIHelp.h"
#include "ui/game/CellMarks.h"
#include "ui/game/ComputerView.h"
#include "ui/game/GameStatus.h"
#include "ui/game/PracticeHelpers.h"
#include "ui/game/UIGame.h"
#include "ui/templates/ScreenLayout.h"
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

// Where the portrait board's top edge and the top bar's top edge lie below the column's top.
constexpr float kBoardTop = 340.0f;
constexpr float kTopBarEdge = 36.0f;
// How far the practice helpers move up in the landscape panel, from under the portrait board to
// under the status line.
constexpr float kPracticeLift = 678.0f;

eng::TweenPlayer& TurnIndicator(Node& root, UIGame& game, GameStatus::Parts& status) {
    Node& tip = root.CreateChild("Turn");
    ViewKit::PlaceFromTop(tip, 195.0f, {680.0f, 110.0f});
    // The names stand beside their pieces: O's ends at its piece, X's begins at its piece.
    const Vec2 nameSize{200.0f, 60.0f};
    status.sideO =
        &ViewKit::Label(tip, "SideO", "You", 45.0f, nameSize, {.fontSize = 34.0f, .bold = true});
    status.sideO->GetNode().anchoredPosition.x = -kPieceX - 40.0f - nameSize.x * 0.5f;
    status.sideO->align = eng::Text::Align::right;
    ViewKit::Picture(tip, "TurnO", "art/o.svg", 45.0f, {64.0f, 64.0f}, -kPieceX);
    game.mScoreTxt = &ViewKit::Label(tip, "Score", "0 : 0", 45.0f, {150.0f, 80.0f},
                                     {.fontSize = 56.0f, .bold = true});
    ViewKit::Picture(tip, "TurnX", "art/x.svg", 45.0f, {64.0f, 64.0f}, kPieceX);
    status.sideX = &ViewKit::Label(tip, "SideX", "Computer", 45.0f, nameSize,
                                   {.fontSize = 34.0f, .bold = true});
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

// The pulse that shows the advised cell: a ring over the cell, swelling and fading.
void HintMark(Node& canvas, PracticeHelpers::Parts& helpers) {
    Node& mark = canvas.CreateChild("HintMark");
    mark.SetAnchors({0.0f, 1.0f});
    mark.pivot = {0.5f, 0.5f};
    mark.sizeDelta = {100.0f, 100.0f};
    // A green circle, so it is never taken for the last move's gold square ring.
    auto& ring = mark.AddComponent<eng::Image>();
    ring.color = Palette::switchOn;
    ring.cornerRadius = 1000.0f;  // as round as the cell allows
    ring.outline = 8.0f;
    auto& pulse = mark.AddComponent<eng::TweenPlayer>();
    pulse.duration = PracticeHelpers::kHintPulseSeconds;
    pulse.ease = eng::TweenPlayer::Ease::easeInOut;
    pulse.TweenScale({0.82f, 0.82f}, {1.04f, 1.04f});
    pulse.TweenAlpha(0.35f, 1.0f);
    // Under reduced motion the ring stands still, at full strength, for the hint's time.
    pulse.reduced = eng::TweenPlayer::Reduced::still;
    pulse.SetEnabled(false);
    mark.SetActive(false);
    helpers.hintMark = &mark;
    helpers.hintPulse = &pulse;
}

// Undo and Hint under the board, the computer's view below them; shown only in practice games.
void PracticeControls(Node& root, PracticeHelpers::Parts& helpers, eng::Toggle*& view,
                      eng::Text*& legend) {
    constexpr float kRowY = kBoardTop + GameViews::kBoardSide + 78.0f;
    helpers.undo = &ViewKit::Button(root, "Undo", "Undo", kRowY, {250.0f, 88.0f},
                                    ViewKit::Style::secondary, -135.0f);
    helpers.hint = &ViewKit::Button(root, "Hint", "Hint", kRowY, {250.0f, 88.0f},
                                    ViewKit::Style::secondary, 135.0f);
    view = &ViewKit::Toggle(root, "View", "Computer's view", kRowY + 100.0f, 520.0f);
    // Under the switch while the view is on: how to read the numbers.
    legend =
        &ViewKit::Label(root, "Legend", "higher: the computer likes the cell more", kRowY + 158.0f,
                        {520.0f, 30.0f}, {.fontSize = 22.0f, .color = Palette::softInk});
    legend->GetNode().SetActive(false);
    view->SetIsOn(false);
    for (Node* control : {&helpers.undo->GetNode(), &helpers.hint->GetNode(), &view->GetNode()})
        control->SetActive(false);
}

// The views beside the screen's own parts, each a component on the screen's node (added after
// the screen, which they listen to).
void AddRoundViews(Node& root, const GameStatus::Parts& status,
                   const PracticeHelpers::Parts& helpers, eng::Toggle* view, eng::Text* legend) {
    root.AddComponent<GameStatus>(status);
    root.AddComponent<CellMarks>();
    auto& practice = root.AddComponent<PracticeHelpers>(helpers);
    helpers.undo->AddListener([&practice] { practice.Undo(); });
    helpers.hint->AddListener([&practice] { practice.Hint(); });
    auto& computerView = root.AddComponent<ComputerView>(view, legend);
    view->AddListener([&computerView](bool on) { computerView.SetShown(on); });
}

// Where the square board lies on the canvas: its centre from the canvas's top centre and side.
struct BoardPlace {
    Vec2 centre;
    float side;
};

BoardPlace BoardFor(const ScreenShape& shape) {
    if (shape.landscape) return {shape.BoardCentre(), shape.BoardSide()};
    return {{0.0f, shape.top + kBoardTop + GameViews::kBoardSide * 0.5f}, GameViews::kBoardSide};
}

// The board keeps the side its cells were made for (W at CreateCells): a window resized during a
// round scales the square to its new place, so cells, line and hint keep their board
// coordinates and the round goes on exactly as it would have. A board without cells takes the
// side of its place, which the next CreateCells reads.
void PlaceBoard(Node& canvas, const UIGame& game, const BoardPlace& place, float& native) {
    const bool built = game.mCellsList && game.mCellsList->ChildCount() > 0;
    if (!built || native <= 0.0f) native = place.side;
    ViewKit::PlaceFromTop(canvas, place.centre.y, {native, native}, place.centre.x);
    const float k = place.side / native;
    canvas.localScale = {k, k};
    canvas.scaleIsFit = true;
}

// The game screen in a landscape window: the board at the full height on the left, the top
// bar, the scoreboard, the status line and the practice helpers in the side panel beside it,
// in the same places relative to one another as above the portrait board.
void Arrange(Node& root, UIGame& game) {
    auto& layout = root.AddComponent<ScreenLayout>();
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i) != game.mCanvas) layout.Keep(*root.Child(i));
    layout.landscape = [&game, &root](const ScreenShape& shape) {
        // From the column's top to the panel's: the top bar's top edge level with the board's.
        const float down = shape.PanelTop() - kTopBarEdge;
        const Vec2 panel = shape.PanelCentre();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            Node& node = *root.Child(i);
            if (&node == game.mCanvas || node.anchorMin.y != 1.0f) continue;
            node.anchoredPosition.x += panel.x;
            node.anchoredPosition.y += shape.top - down;
        }
        // The helpers come up under the status line, where the portrait board would begin.
        for (const char* helper : {"Undo", "Hint", "View", "Legend"})
            root.FindChild(helper)->anchoredPosition.y += kPracticeLift;
    };
    auto native = std::make_shared<float>(0.0f);
    layout.always = [&game, native](const ScreenShape& shape) {
        PlaceBoard(*game.mCanvas, game, BoardFor(shape), *native);
    };
}

}  // namespace

UIGame& GameViews::BuildGame(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UIGame");
    ViewKit::Backdrop(root, Palette::background);
    auto& game = root.AddComponent<UIGame>();
    game.aniDialog = &ViewKit::DialogAnimation(root);

    ViewKit::Button(root, "Back", "Back", 80.0f, {136.0f, 88.0f}, ViewKit::Style::secondary,
                    -277.0f)
        .AddListener([&game] { game.OnClose(); });
    // Beside Back, small: the help, as F1 opens it.
    ViewKit::Button(root, "Help", "?", 80.0f, {64.0f, 88.0f}, ViewKit::Style::secondary, -172.0f)
        .AddListener([&root] {
            if (UIHelp* help = UIHelp::Of(root)) help->Open();
        });
    ViewKit::Button(root, "Options", "Options", 80.0f, {210.0f, 88.0f}, ViewKit::Style::secondary,
                    245.0f)
        .AddListener([&game] { game.Options(); });
    GameStatus::Parts status;
    game.mCurrentTip = &TurnIndicator(root, game, status);
    status.status = &ViewKit::Label(root, "Status", "", 290.0f, {680.0f, 64.0f},
                                    {.fontSize = 44.0f, .bold = true});

    // The goal sits in the top bar, between Back and Options.
    const eng::Vec2 goalSize{280.0f, 60.0f};
    game.uiGoal3 = &ViewKit::Label(root, "Goal3", "3 in a row", 80.0f, goalSize,
                                   {.fontSize = 36.0f, .color = Palette::softInk})
                        .GetNode();
    game.uiGoal4 = &ViewKit::Label(root, "Goal4", "4 in a row", 80.0f, goalSize,
                                   {.fontSize = 36.0f, .color = Palette::softInk})
                        .GetNode();
    game.uiGoal5 = &ViewKit::Label(root, "Goal5", "5 in a row", 80.0f, goalSize,
                                   {.fontSize = 36.0f, .color = Palette::softInk})
                        .GetNode();
    game.uiGoal4->SetActive(false);
    game.uiGoal5->SetActive(false);
    // Under the goal, clear of Options beside it and the scoreboard below: which game this is.
    status.caption = &ViewKit::Label(root, "Caption", "", 126.0f, {270.0f, 26.0f},
                                     {.fontSize = 22.0f, .color = Palette::softInk});

    Node& canvas = root.CreateChild("Canvas");
    ViewKit::PlaceFromTop(canvas, kBoardTop + kBoardSide * 0.5f, {kBoardSide, kBoardSide});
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
    eng::Text* legend = nullptr;
    HintMark(canvas, helpers);
    PracticeControls(root, helpers, view, legend);
    AddRoundViews(root, status, helpers, view, legend);
    Arrange(root, game);
    return game;
}
