/*
 * Reads the live scene and turns it into JSON. The state summary gathers the clock, the frame
 * count, the open dialogs and the window size, and adds a game section only while the game
 * screen's node is active. A dump walks a subtree recursively and gives each node its rectangle
 * twice, in canvas units and in window pixels. Nothing is kept between calls, so an answer holds
 * for the moment it was asked, and keys print in the order they are assigned because Json is the
 * ordered variant.
 */
#include "app/SceneReport.h"

#include <cmath>

#include "app/GameContrl.h"
#include "core/UIDialog.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/render/CanvasView.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "ui/dialogs/UIHelp.h"
#include "ui/game/UICell.h"
#include "ui/game/UIGame.h"

using Json = SceneReport::Json;

// A UIDialog is listed while its node is active in the hierarchy, a UIHelp while it reports itself
// open, whatever its node's state. Names are not made unique, so two active dialogs on nodes of
// the same name give it twice.
std::vector<std::string> SceneReport::ActiveDialogs(const eng::Scene& scene) {
    std::vector<std::string> names;
    for (eng::Component* c : scene.AllComponents()) {
        if (dynamic_cast<UIDialog*>(c) && c->GetNode().ActiveInHierarchy())
            names.push_back(c->GetNode().Name());
        // The help is no screen of the game's, but it lies over them all while it is open.
        if (const auto* help = dynamic_cast<UIHelp*>(c); help && help->IsOpen())
            names.push_back(c->GetNode().Name());
    }
    return names;
}

Json SceneReport::State(eng::Scene& scene) {
    Json state;
    // Rounded to the microsecond: the sum of 1/60 s steps is not a short decimal, and a reader
    // wants 1.05, not 1.0500000000000003.
    state["time"] = std::round(scene.Time() * 1e6) / 1e6;
    state["frame"] = scene.FrameCount();
    state["dialogs"] = ActiveDialogs(scene);
    state["window"] = Json{{"w", scene.WindowWidth()},
                           {"h", scene.WindowHeight()},
                           {"fullscreen", scene.Fullscreen()}};
    const GameContrl* ctrl = GameContrl::gGameCtrl;
    // These tests are the precondition of GameState, which dereferences both the controller and
    // its uiGame unchecked. Without them a summary asked for outside a game would go through a
    // null pointer.
    if (ctrl && ctrl->uiGame && ctrl->uiGame->GetNode().ActiveInHierarchy())
        state["game"] = GameState(scene);
    return state;
}

namespace {
char CellChar(Define::Pieces piece) {
    switch (piece) {
        case Define::Pieces::O:
            return 'O';
        case Define::Pieces::X:
            return 'X';
        default:
            return '.';
    }
}
}  // namespace

Json SceneReport::GameState(eng::Scene&) {
    const GameContrl& ctrl = *GameContrl::gGameCtrl;
    const auto level = ctrl.GetPresentLevel();
    const int rowNum = level ? level->RowNum : 0;
    // With no level, rowNum is 0 and the cell string is empty; a level of 3 rows gives 9
    // characters.
    const int cellCount = rowNum > 0 ? rowNum * rowNum : 0;
    // What the player sees: the cell views, once the screen has built them for this level.
    std::string cells(std::size_t(cellCount), '.');
    const auto& views = ctrl.uiGame->Cells();
    // Character i stands for view i, so the two sizes must agree before the loop indexes both.
    // Until they do, the string stays all dots.
    if (views.size() == cells.size())
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = CellChar(views[i]->pieces());
    Json game;
    game["state"] = UIGame::StateName(ctrl.uiGame->GetState());
    game["level"] = level ? level->ID : 0;
    game["rowNum"] = rowNum;
    game["linkNum"] = level ? level->LinkNum : 0;
    game["cells"] = cells;
    game["score"] = ctrl.uiGame->mScoreTxt ? ctrl.uiGame->mScoreTxt->text : std::string{};
    return game;
}

namespace {
Json RectJson(const eng::Rect& r) {
    return Json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// A canvas rect in the window's pixels, origin at the top left, as a pointer or a screenshot
// sees it.
Json WindowRectJson(const eng::Scene& scene, const eng::Rect& r) {
    const auto view =
        eng::render::CanvasView::Fit(scene.CanvasSize(), scene.WindowWidth(), scene.WindowHeight());
    // Canvas y grows upwards and r.y is the bottom edge, so the top is r.y + r.h: a rect at y 100
    // with height 50 has its top at 150. Sizes need only the scale, not the offset.
    const eng::Vec2 topLeft = view.ToPixel({r.x, r.y + r.h});
    return RectJson({topLeft.x, topLeft.y, r.w * view.scale, r.h * view.scale});
}

// The tests are independent because one node may carry several widgets; a key is left out when its
// widget is absent.
void AddWidgets(const eng::Node& node, Json& out) {
    if (const auto* text = node.GetComponent<eng::Text>()) out["text"] = text->text;
    if (const auto* toggle = node.GetComponent<eng::Toggle>()) out["toggle"] = toggle->IsOn();
    if (const auto* list = node.GetComponent<eng::Dropdown>()) {
        Json options = Json::array();
        for (const auto& option : list->Options())
            options.push_back(option.text);
        out["dropdown"] = Json{{"value", list->Value()}, {"options", options}};
    }
    if (const auto* control = node.GetComponent<eng::Control>()) {
        out["interactable"] = control->IsInteractable();
        // Only when so, to keep dumps short: most controls are neither.
        if (control->IsHovered()) out["hovered"] = true;
        if (control->HasFocus()) out["focused"] = true;
    }
}
}  // namespace

Json SceneReport::Dump(const eng::Node& node) {
    Json out;
    out["name"] = node.Name();
    out["active"] = node.ActiveInHierarchy();
    out["rect"] = RectJson(node.WorldRect());
    out["wrect"] = WindowRectJson(node.GetScene(), node.WorldRect());
    AddWidgets(node, out);
    // A leaf gets no "children" key at all, rather than an empty array.
    if (node.ChildCount() > 0) {
        Json children = Json::array();
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            children.push_back(Dump(*node.Child(i)));
        out["children"] = std::move(children);
    }
    return out;
}

Json SceneReport::DumpScene(const eng::Scene& scene) {
    Json nodes = Json::array();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        nodes.push_back(Dump(*scene.Root(i)));
    return Json{{"nodes", std::move(nodes)}};
}
