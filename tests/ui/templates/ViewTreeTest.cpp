// Every screen's controls exist under the names automation and the screens rely on, as the
// widgets they must be, and the run-time view templates build their named parts.
#include "engine/Resources.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/game/UIGame.h"

namespace {

// The view trees of the whole game.
class ViewTreeTest : public GameSceneTest {};
// The run-time templates on their own.
class TemplatesAlone : public SceneTest {};

// Each value but node names a widget component the control must carry; node asks only that the
// path resolves, for plain holders such as the board.
enum class Kind { button, toggle, dropdown, text, node };

// One expectation: a path from a screen's root down to the control, and the widget that must sit
// on it.
struct Named {
    const char* path;
    Kind kind;
};

// The paths are looked up literally, so renaming a control in a screen's tree means changing its
// row here too.
const Named kControls[] = {
    {"UIMenu/Levels", Kind::button},
    {"UIMenu/OnePlayer", Kind::button},
    {"UIMenu/TowPlayers", Kind::button},
    {"UIMenu/Options", Kind::button},
    {"UILevel/Bars", Kind::node},
    {"UILevel/Options", Kind::button},
    {"UILevel/Back", Kind::button},
    {"UITipOnePlayer/Size", Kind::dropdown},
    {"UITipOnePlayer/Align", Kind::dropdown},
    {"UITipOnePlayer/Difficulty", Kind::dropdown},
    {"UITipOnePlayer/Play", Kind::button},
    {"UITipOnePlayer/Back", Kind::button},
    {"UITipTowPlayer/Size", Kind::dropdown},
    {"UITipTowPlayer/Align", Kind::dropdown},
    {"UITipTowPlayer/Play", Kind::button},
    {"UITipTowPlayer/Back", Kind::button},
    {"UIGame/Board", Kind::node},
    {"UIGame/Options", Kind::button},
    {"UIGame/Back", Kind::button},
    {"UIGame/Score", Kind::text},
    {"UITipGameScore/Next", Kind::button},
    {"UITipGameScore/TryAgain", Kind::button},
    {"UITipGameScore/BackToMenu", Kind::button},
    {"UITipOptions/Music", Kind::toggle},
    {"UITipOptions/Sound", Kind::toggle},
    {"UITipOptions/Back", Kind::button},
    {"UITipRate/Star1", Kind::button},
    {"UITipRate/Star2", Kind::button},
    {"UITipRate/Star3", Kind::button},
    {"UITipRate/Star4", Kind::button},
    {"UITipRate/Star5", Kind::button},
    {"UITipRate/Continue", Kind::button},
};

// Looks only at components on the node itself, not on its children, so a button whose Button
// component moved to a child would fail.
bool HasKind(const eng::Node& node, Kind kind) {
    switch (kind) {
        case Kind::button:
            return node.GetComponent<eng::Button>() != nullptr;
        case Kind::toggle:
            return node.GetComponent<eng::Toggle>() != nullptr;
        case Kind::dropdown:
            return node.GetComponent<eng::Dropdown>() != nullptr;
        case Kind::text:
            return node.GetComponent<eng::Text>() != nullptr;
        case Kind::node:
            // The caller has already asserted that the node was found, so nothing is left to
            // check.
            return true;
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a result.
    return false;
}

TEST_F(ViewTreeTest, EveryNamedControlExistsAsItsWidgetAndIsLabelled) {
    Build();
    for (const Named& c : kControls) {
        SCOPED_TRACE(c.path);
        eng::Node* node = scene.FindPath(c.path);
        // Stops the whole test at the first missing control, since the node is dereferenced next;
        // later rows are not tried until this one is mended.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(HasKind(*node, c.kind));
        // The rating stars are left out by their path, as in "UITipRate/Star1", and need neither a
        // caption nor the minimum height. Any new button with "Star" in its path would be excused
        // as well.
        if (c.kind == Kind::button && std::string(c.path).find("Star") == std::string::npos) {
            // A caption the player can read, and a target large enough for a finger.
            const auto* label = node->GetComponentInChildren<eng::Text>();
            // Fatal because the label is dereferenced on the next line.
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->text.empty());
            // The height is in canvas units, before any scaling to window pixels.
            EXPECT_GE(node->WorldRect().h, 80.0f);
        }
    }
}

TEST_F(ViewTreeTest, SetupListsOfferEveryBoardSizeByItsRowCount) {
    Build();
    for (const char* path : {"UITipOnePlayer/Size", "UITipTowPlayer/Size"}) {
        const auto& options = At(path).GetComponent<eng::Dropdown>()->Options();
        // The count also keeps the digit arithmetic below valid: index 0 expects '3' and index 6
        // expects '9', while an eighth entry would run past the digits.
        ASSERT_EQ(options.size(), 7u) << path;
        for (std::size_t i = 0; i < options.size(); ++i)
            EXPECT_EQ(options[i].text.front(), char('3' + i)) << path;
    }
    // The texts are gathered so that one comparison covers their number, wording and order.
    std::vector<std::string> grades;
    for (const auto& option :
         At("UITipOnePlayer/Difficulty").GetComponent<eng::Dropdown>()->Options())
        grades.push_back(option.text);
    EXPECT_EQ(grades, (std::vector<std::string>{"Easy", "Medium", "Hard"}));
}

TEST_F(ViewTreeTest, ScreensHoldTheirViewReferencesBoundFromTheirTrees) {
    Build();
    // Compares addresses: the screen must hold the very node in the tree, not another one that
    // looks like it.
    EXPECT_EQ(ctrl->uiGame->mCellsList, &At("UIGame/Board"));
    // Layout, without the dialog animation's scale.
    EXPECT_EQ(ctrl->uiGame->mLineArea->LocalRect(), ctrl->uiGame->mCellsList->LocalRect());
    EXPECT_EQ(ctrl->uiGame->mCanvas->LocalRect().w, ctrl->uiGame->mCanvas->LocalRect().h);
    // Fatal on a wrong count, so the loop below cannot pass by having no marks to look at.
    ASSERT_EQ(ctrl->uiTipRate->mStars.size(), 5u);
    for (eng::Node* mark : ctrl->uiTipRate->mStars)
        EXPECT_FALSE(mark->ActiveSelf());
}

// A template's path and the descendants it must contain; an empty list asks only that it can be
// made under the given parent.
struct Template {
    const char* path;
    std::vector<const char*> parts;
};

TEST_F(TemplatesAlone, RunTimeTemplatesBuildTheirNamedParts) {
    // Made current before the build, so that preferences read while the scene is built come from
    // memory.
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    GameScene::Build(scene);
    const Template templates[] = {
        {"Prefabs/UICell", {"Opieces", "Xpieces", "ScoreTxt"}},
        {"Prefabs/UILevelBar", {"Lock", "RowNum", "Grade", "WinTimes"}},
        {"Prefabs/Line_blue", {}},
        {"Prefabs/Line_red", {}},
        {"Prefabs/Point_blue", {}},
        {"Prefabs/Point_red", {}},
    };
    // All instances pile up under this one holder, so parts are searched from each new instance
    // and not by a path through the holder.
    eng::Node& parent = scene.CreateNode("Holder");
    for (const Template& t : templates) {
        SCOPED_TRACE(t.path);
        eng::Node* made = eng::Resources::Instantiate(t.path, parent);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Parent(), &parent);
        for (const char* part : t.parts)
            EXPECT_NE(made->FindDescendant(part), nullptr) << part;
    }
    // A cell and a bar are their own buttons; the pieces start hidden.
    eng::Node* cell = eng::Resources::Instantiate("Prefabs/UICell", parent);
    // Used without a null check because the loop above has already asserted that this template can
    // be made.
    EXPECT_NE(cell->GetComponent<eng::Button>(), nullptr);
    EXPECT_FALSE(cell->FindDescendant("Opieces")->ActiveSelf());
    // The line turns about the middle of its starting edge.
    eng::Node* line = eng::Resources::Instantiate("Prefabs/Line_red", parent);
    EXPECT_EQ(line->pivot, (eng::Vec2{0.0f, 0.5f}));
}

}  // namespace
