#include "ui/templates/ResultViews.h"

#include <utility>

#include <string>

#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"
#include "ui/dialogs/UITipGameScore.h"
#include "ui/dialogs/UITipRate.h"
#include "ui/templates/ScreenLayout.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using eng::Vec2;
using Palette = ViewKit::Palette;

namespace {
constexpr float kCardWidth = 620.0f;
constexpr float kRowWidth = 520.0f;
constexpr float kCardHeight = 860.0f;
// A two-player game has no wins to count and no next level: its ways on move up by the rows it
// leaves out, and the card is that much shorter.
constexpr float kTwoPlayerLift = 226.0f;
// The ways on, from the card's top.
constexpr float kTryAgainY = 520.0f, kBackToMenuY = 640.0f, kSeeBoardY = 760.0f;
// The landscape "Show result" button's middle below the side panel's top.
constexpr float kShowResultInPanel = 640.0f;

// A node that covers its parent.
Node& Layer(Node& parent, const std::string& name) {
    Node& node = parent.CreateChild(name);
    node.Stretch();
    return node;
}

// An outcome line of the result dialog; hidden until the dialog picks it. `clip` is its sound.
Node& Outcome(Node& panel, const std::string& name, const std::string& text, eng::Color color,
              const std::string& clip) {
    eng::Text& label = ViewKit::Label(panel, name, text, 60.0f, {kRowWidth, 90.0f},
                                      {.fontSize = 60.0f, .color = color, .bold = true});
    Node& node = label.GetNode();
    node.SetActive(false);
    if (!clip.empty()) node.AddComponent<eng::AudioSource>().clip = clip;
    return node;
}
// Each star control calls its own operation, first star first.
void PressStar(UITipRate& dialog, int star) {
    switch (star) {
        case 1:
            return dialog.StarOne();
        case 2:
            return dialog.StarTow();
        case 3:
            return dialog.StarThree();
        case 4:
            return dialog.StarFour();
        default:
            return dialog.StarFive();
    }
}
}  // namespace

UITipGameScore& ResultViews::BuildGameScore(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UITipGameScore");
    Node& backdrop = ViewKit::Backdrop(root, Palette::dim);
    Node& card = ViewKit::Card(root, "Panel", {kCardWidth, kCardHeight});
    auto& dialog = root.AddComponent<UITipGameScore>();
    dialog.aniDialog = &ViewKit::DialogAnimation(root);
    dialog.uiBackdrop = &backdrop;
    dialog.uiResultCard = &card;

    Node& one = Layer(card, "OnePlayer");
    dialog.uiOnePlayer = &one;
    dialog.uiOnePlayerWin =
        &Outcome(one, "OnePlayerWin", "You win!", Palette::blue, "sounds/win.wav");
    dialog.uiOnePlayerLose =
        &Outcome(one, "OnePlayerLose", "Computer wins", Palette::red, "sounds/lose.wav");
    dialog.uiOnePlayerDraw = &Outcome(one, "OnePlayerDraw", "A draw", Palette::ink, "");
    Node& two = Layer(card, "TwoPlayer");
    dialog.uiTwoPlayer = &two;
    dialog.uiTowPlayerWinO =
        &Outcome(two, "TwoPlayerWinO", "O wins!", Palette::blue, "sounds/win.wav");
    dialog.uiTwoPlayerWinX =
        &Outcome(two, "TwoPlayerWinX", "X wins!", Palette::red, "sounds/win.wav");
    dialog.uiTwoPlayerDraw = &Outcome(two, "TwoPlayerDraw", "A draw", Palette::ink, "");
    two.SetActive(false);

    ViewKit::Label(card, "ScoreCaption", "Score", 140.0f, {kRowWidth, 44.0f},
                   {.fontSize = 32.0f, .color = Palette::softInk});
    dialog.uiScore = &ViewKit::Label(card, "Score", "0 : 0", 200.0f, {kRowWidth, 76.0f},
                                     {.fontSize = 64.0f, .bold = true});
    Node& wins = card.CreateChild("TotalWin");
    ViewKit::PlaceFromTop(wins, 285.0f, {kRowWidth, 60.0f});
    dialog.uiOnPlayerTotalWin = &wins;
    dialog.uiTotalWins = &ViewKit::Label(wins, "TotalWins", "0 Wins", 30.0f, {kRowWidth, 60.0f},
                                         {.fontSize = 36.0f, .color = Palette::softInk});
    // Between the wins and the way on: the level this win opened.
    dialog.uiOpenedNotice =
        &ViewKit::Label(card, "Opened", "", 332.0f, {kRowWidth, 32.0f},
                        {.fontSize = 26.0f, .color = Palette::blue, .bold = true});
    auto& pop = dialog.uiOpenedNotice->GetNode().AddComponent<eng::TweenPlayer>();
    pop.duration = 0.45f;
    pop.ease = eng::TweenPlayer::Ease::backOut;
    pop.TweenScale({0.6f, 0.6f}, {1.0f, 1.0f});
    pop.TweenAlpha(0.0f, 1.0f);
    pop.SetEnabled(false);
    dialog.uiOpenedNotice->GetNode().SetActive(false);

    const Vec2 size{kRowWidth, ViewKit::kControlHeight};
    eng::Button& next = ViewKit::Button(card, "Next", "Next level", 400.0f, size);
    next.AddListener([&dialog] { dialog.StartNextGame(); });
    dialog.uiNextBtn = &next.GetNode();
    dialog.uiNextCaption = next.GetNode().FindChild("Label")->GetComponent<eng::Text>();
    // In the next-level button's place while the next level is closed: how many wins open it.
    Node& locked = card.CreateChild("NextLocked");
    ViewKit::PlaceFromTop(locked, 400.0f, size);
    dialog.uiNextHint = &ViewKit::Label(locked, "Label", "", size.y * 0.5f, size,
                                        {.fontSize = 30.0f, .color = Palette::softInk});
    locked.SetActive(false);
    dialog.uiWinBtn = &locked;
    eng::Button& again = ViewKit::Button(card, "TryAgain", "Try again", kTryAgainY, size);
    again.AddListener([&dialog] { dialog.TryAgain(); });
    dialog.uiTryAgainCaption = again.GetNode().FindChild("Label")->GetComponent<eng::Text>();
    ViewKit::Button(card, "BackToMenu", "Back to menu", kBackToMenuY, size,
                    ViewKit::Style::secondary)
        .AddListener([&dialog] { dialog.BackToMenu(); });
    ViewKit::Button(card, "SeeBoard", "See board", kSeeBoardY, size, ViewKit::Style::secondary)
        .AddListener([&dialog] { dialog.SeeBoard(); });

    // Below the board, while the card is put aside.
    eng::Button& back = ViewKit::Button(root, "ShowResult", "Show result", 1150.0f, size);
    back.AddListener([&dialog] { dialog.BackToResult(); });
    dialog.uiShowResultBtn = &back.GetNode();
    back.GetNode().SetActive(false);

    // Landscape: the card over the board, so the side panel's score stays in sight, and the way
    // back to it in the side panel, under the practice helpers' place.
    auto& layout = root.AddComponent<ScreenLayout>();
    layout.KeepChildren(root);
    layout.landscape = [&card, &back](const ScreenShape& shape) {
        card.anchoredPosition.x = shape.BoardCentre().x;
        ViewKit::PlaceFromTop(back.GetNode(), shape.PanelTop() + kShowResultInPanel,
                              {kRowWidth, ViewKit::kControlHeight}, shape.PanelCentre().x);
    };
    layout.always = [&card, &dialog](const ScreenShape&) {
        const float lift = dialog.TwoPlayerCard() ? kTwoPlayerLift : 0.0f;
        card.sizeDelta.y = kCardHeight - lift;
        const std::pair<const char*, float> ways[] = {
            {"TryAgain", kTryAgainY}, {"BackToMenu", kBackToMenuY}, {"SeeBoard", kSeeBoardY}};
        for (const auto& [name, y] : ways)
            if (Node* way = card.FindChild(name))
                ViewKit::PlaceFromTop(*way, y - lift, {kRowWidth, ViewKit::kControlHeight});
    };
    return dialog;
}

UITipRate& ResultViews::BuildRate(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UITipRate");
    ViewKit::Backdrop(root, Palette::dim);
    Node& card = ViewKit::Card(root, "Panel", {kCardWidth, 560.0f});
    auto& dialog = root.AddComponent<UITipRate>();
    dialog.aniDialog = &ViewKit::DialogAnimation(root);
    ViewKit::Label(card, "Title", "Enjoying Kinrow?", 80.0f, {kRowWidth, 80.0f},
                   {.fontSize = 52.0f, .bold = true});
    ViewKit::Label(card, "Prompt", "Give it a few stars", 150.0f, {kRowWidth, 60.0f},
                   {.fontSize = 36.0f, .color = Palette::softInk});
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "Star" + std::to_string(i);
        Node& star = card.CreateChild(name);
        ViewKit::PlaceFromTop(star, 270.0f, {100.0f, 100.0f}, float(i - 3) * 108.0f);
        auto& outline = star.AddComponent<eng::Image>();
        outline.sprite = "art/star_off.svg";
        outline.followsControl = true;
        auto& button = star.AddComponent<eng::Button>();
        button.AddListener([&dialog, i] { PressStar(dialog, i); });
        dialog.mStarControls.push_back(&button);
        // Filled while the pointer or the focus is on this star or one after it.
        Node& fill = Layer(star, "Fill");
        fill.AddComponent<eng::Image>().sprite = "art/star_on.svg";
        fill.SetActive(false);
        dialog.mStarFills.push_back(&fill);
        Node& mark = Layer(star, "Mark");
        mark.AddComponent<eng::Image>().sprite = "art/star_on.svg";
        mark.SetActive(false);
        dialog.mStars.push_back(&mark);
    }
    ViewKit::Button(card, "Continue", "Not now", 440.0f, {kRowWidth, ViewKit::kControlHeight},
                    ViewKit::Style::secondary)
        .AddListener([&dialog] { dialog.Continue(); });
    return dialog;
}
