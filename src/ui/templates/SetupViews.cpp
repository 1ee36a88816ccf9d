#include "ui/templates/SetupViews.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/DataLevels.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/GridLayout.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "ui/dialogs/UILevel.h"
#include "ui/dialogs/UILevelBar.h"
#include "ui/dialogs/UITipOnePlayer.h"
#include "ui/dialogs/UITipTowPlayer.h"
#include "ui/templates/ScreenLayout.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using Palette = ViewKit::Palette;

namespace {
const std::vector<std::string> kSizeTexts = {"3 x 3", "4 x 4", "5 x 5", "6 x 6",
                                             "7 x 7", "8 x 8", "9 x 9"};
const std::vector<std::string> kAlignTexts = {"3"};
const std::vector<std::string> kDifficultyTexts = {"Easy", "Medium", "Hard"};
constexpr float kCardWidth = 620.0f;
constexpr float kRowWidth = 520.0f;
// The level list's top bar buttons.
constexpr float kCornerWidth = 150.0f;
constexpr float kOptionsWidth = 210.0f;
// The landscape list: two columns this far apart, rows this far apart, its middle this far
// below the band's top (halfway between the top bar and the band's foot).
constexpr float kWideColumnGap = 40.0f;
constexpr float kWideRowGap = 32.0f;
constexpr float kWideListCentre = 540.0f;

// The image every line-length option the dialog makes carries; kept hidden in the tree.
eng::Image& ItemImage(Node& card) {
    Node& node = card.CreateChild("ItemBG");
    node.SetActive(false);
    return node.AddComponent<eng::Image>();
}

// Play and Back at the foot of a setup card; Back closes through the framework.
template <class Dialog>
void PlayAndBack(Node& card, Dialog& dialog, float playY) {
    const eng::Vec2 size{kRowWidth, ViewKit::kControlHeight};
    ViewKit::Button(card, "Play", "Play", playY, size).AddListener([&dialog] { dialog.Play(); });
    ViewKit::Button(card, "Back", "Back", playY + 128.0f, size, ViewKit::Style::secondary)
        .AddListener([&dialog] { dialog.OnClose(); });
}
// A text of a bar, its left edge `left` from the bar's, its middle `raise` above the bar's.
eng::Text& BarText(Node& bar, const char* name, const char* text, float left, float width,
                   bool bold, float raise = SetupViews::kBarLineRaise, float fontSize = 34.0f,
                   eng::Color color = Palette::ink) {
    Node& node = bar.CreateChild(name);
    node.SetAnchors({0.0f, 0.5f});
    node.pivot = {0.0f, 0.5f};
    node.anchoredPosition = {left, raise};
    node.sizeDelta = {width, fontSize * 1.25f};
    auto& label = node.AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = bold;
    label.color = color;
    label.align = eng::Text::Align::left;
    return label;
}

// The bar's second line, in smaller type under the first.
eng::Text& BarNote(Node& bar, const char* name, float left, float width) {
    return BarText(bar, name, "", left, width, false, SetupViews::kBarNoteRaise, 23.0f,
                   Palette::softInk);
}
}  // namespace

UILevel& SetupViews::BuildLevel(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UILevel");
    ViewKit::Backdrop(root, Palette::background);
    ViewKit::Label(root, "Title", "Levels", 80.0f, {270.0f, 90.0f},
                   {.fontSize = 64.0f, .bold = true});

    auto& level = root.AddComponent<UILevel>();
    level.aniDialog = &ViewKit::DialogAnimation(root);
    const eng::Vec2 corner{kCornerWidth, 88.0f};
    ViewKit::Button(root, "Back", "Back", 80.0f, corner, ViewKit::Style::secondary, -270.0f)
        .AddListener([&level] { level.OnClose(); });
    ViewKit::Button(root, "Options", "Options", 80.0f, {kOptionsWidth, 88.0f},
                    ViewKit::Style::secondary, 245.0f)
        .AddListener([&level] { level.Options(); });

    Node& bars = root.CreateChild("Bars");
    // Room for a bar per built-in level.
    const float height = float(DataLevels::BuiltInLevels().size()) * (kBarHeight + kBarGap);
    ViewKit::PlaceFromTop(bars, 140.0f + height * 0.5f, {kBarWidth, height});
    auto& grid = bars.AddComponent<eng::GridLayout>();
    grid.columns = 1;
    grid.cellSize = {kBarWidth, kBarHeight};
    grid.spacing = {0.0f, kBarGap};
    level.mLevelsList = &bars;

    // Landscape: the twelve bars in two columns, first column first, centred under the top bar,
    // whose buttons stand over the list's two edges.
    auto& layout = root.AddComponent<ScreenLayout>();
    layout.KeepChildren(root);
    layout.landscape = [&root, &bars](const ScreenShape& shape) {
        const float rows = std::ceil(float(DataLevels::BuiltInLevels().size()) / 2.0f);
        const eng::Vec2 size{2.0f * kBarWidth + kWideColumnGap,
                             rows * kBarHeight + (rows - 1.0f) * kWideRowGap};
        ViewKit::PlaceFromTop(bars, shape.top + kWideListCentre, size);
        root.FindChild("Back")->anchoredPosition.x = (kCornerWidth - size.x) * 0.5f;
        root.FindChild("Options")->anchoredPosition.x = (size.x - kOptionsWidth) * 0.5f;
    };
    layout.always = [&grid](const ScreenShape& shape) {
        grid.columns = shape.landscape ? 2 : 1;
        grid.columnMajor = shape.landscape;
        grid.spacing = {shape.landscape ? kWideColumnGap : 0.0f,
                        shape.landscape ? kWideRowGap : kBarGap};
    };
    return level;
}

UITipOnePlayer& SetupViews::BuildOnePlayer(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UITipOnePlayer");
    ViewKit::Backdrop(root, Palette::dim);
    Node& card = ViewKit::Card(root, "Panel", {kCardWidth, 980.0f});
    ViewKit::Label(card, "Title", "One player", 80.0f, {kRowWidth, 80.0f},
                   {.fontSize = 56.0f, .bold = true});
    auto& dialog = root.AddComponent<UITipOnePlayer>();
    dialog.aniDialog = &ViewKit::DialogAnimation(root);
    dialog.mDropdowmSize =
        &ViewKit::Dropdown(card, "Size", "Board size", kSizeTexts, 230.0f, kRowWidth);
    dialog.mDropdowmAlign =
        &ViewKit::Dropdown(card, "Align", "Pieces in a row", kAlignTexts, 410.0f, kRowWidth);
    dialog.mDropDownDifficulty =
        &ViewKit::Dropdown(card, "Difficulty", "Difficulty", kDifficultyTexts, 590.0f, kRowWidth);
    dialog.mItemBG = &ItemImage(card);
    PlayAndBack(card, dialog, 740.0f);
    return dialog;
}

UITipTowPlayer& SetupViews::BuildTowPlayer(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UITipTowPlayer");
    ViewKit::Backdrop(root, Palette::dim);
    Node& card = ViewKit::Card(root, "Panel", {kCardWidth, 800.0f});
    ViewKit::Label(card, "Title", "Two players", 80.0f, {kRowWidth, 80.0f},
                   {.fontSize = 56.0f, .bold = true});
    auto& dialog = root.AddComponent<UITipTowPlayer>();
    dialog.aniDialog = &ViewKit::DialogAnimation(root);
    dialog.mDropdowmSize =
        &ViewKit::Dropdown(card, "Size", "Board size", kSizeTexts, 230.0f, kRowWidth);
    dialog.mDropdowmAlign =
        &ViewKit::Dropdown(card, "Align", "Pieces in a row", kAlignTexts, 410.0f, kRowWidth);
    dialog.mItemBG = &ItemImage(card);
    PlayAndBack(card, dialog, 560.0f);
    return dialog;
}

Node& SetupViews::BuildLevelBar(Node& parent) {
    Node& bar = parent.CreateChild("UILevelBar");
    bar.sizeDelta = {kBarWidth, kBarHeight};
    auto& face = bar.AddComponent<eng::Image>();
    face.color = Palette::panel;
    face.cornerRadius = 18.0f;
    // A locked level's bar takes no presses: its face and first line are drawn faded.
    face.followsControl = true;
    face.edged = true;
    auto& button = bar.AddComponent<eng::Button>();
    auto& component = bar.AddComponent<UILevelBar>();
    component.mClickBtn = &button;
    component.mTextRowNum = &BarText(bar, "RowNum", "3X3", 36.0f, 170.0f, true);
    component.mTextGrade = &BarText(bar, "Grade", "easy", 220.0f, 200.0f, false);
    component.mTextWinTimes = &BarText(bar, "WinTimes", "0 Wins", 430.0f, 140.0f, false);
    for (eng::Text* text : {component.mTextRowNum, component.mTextGrade, component.mTextWinTimes})
        text->followsControl = true;
    // The second line stays at full strength: how a level opens must be easy to read.
    component.mTextLevelNo = &BarNote(bar, "LevelNo", 36.0f, 170.0f);
    component.mTextGoal = &BarNote(bar, "Goal", 220.0f, 340.0f);
    component.mTextUnlockHint = &BarNote(bar, "UnlockHint", 220.0f, 400.0f);
    // On the first line, beside the wins, so the hint below has the bar's width.
    Node& lock = bar.CreateChild("Lock");
    lock.SetAnchors({1.0f, 0.5f});
    lock.pivot = {1.0f, 0.5f};
    lock.anchoredPosition = {-22.0f, kBarLineRaise};
    lock.sizeDelta = {40.0f, 40.0f};
    lock.AddComponent<eng::Image>().sprite = "art/lock.svg";
    component.mLockInfo = &lock;
    // In the lock's place on the level opened last, the next time the list is shown.
    eng::Text& fresh =
        BarText(bar, "New", "New", 566.0f, 68.0f, true, kBarLineRaise, 28.0f, Palette::blue);
    fresh.followsControl = true;
    fresh.GetNode().SetActive(false);
    component.uiNewMark = &fresh.GetNode();
    button.AddListener([&component] { component.OnClick(); });
    return bar;
}
