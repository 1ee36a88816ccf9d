#include "ui/templates/MenuViews.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "ui/dialogs/UIHelp.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/dialogs/UITipOptions.h"
#include "ui/templates/NoticeViews.h"
#include "ui/templates/ScreenLayout.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using eng::Vec2;
using Palette = ViewKit::Palette;

namespace {
// The landscape menu's two columns lie this far either side of the middle; the name moves down
// and the buttons up, so each group is centred in the height.
constexpr float kLandscapeColumn = 390.0f;
constexpr float kLandscapeTitleLift = -288.0f;
constexpr float kLandscapeButtonsLift = 235.0f;
}  // namespace

UIMenu& MenuViews::BuildMenu(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UIMenu");
    ViewKit::Backdrop(root, Palette::background);
    ViewKit::Label(root, "Title", "Kinrow", 230.0f, {640.0f, 140.0f},
                   {.fontSize = 112.0f, .bold = true});
    ViewKit::Label(root, "Subtitle", "Three, four or five in a row", 330.0f, {640.0f, 60.0f},
                   {.fontSize = 36.0f, .color = Palette::softInk});
    ViewKit::Picture(root, "PieceO", "art/o.svg", 470.0f, {150.0f, 150.0f}, -95.0f);
    ViewKit::Picture(root, "PieceX", "art/x.svg", 470.0f, {150.0f, 150.0f}, 95.0f);

    auto& menu = root.AddComponent<UIMenu>();
    menu.aniDialog = &ViewKit::DialogAnimation(root);
    const eng::Vec2 size{520.0f, ViewKit::kControlHeight};
    ViewKit::Button(root, "Levels", "Levels", 680.0f, size).AddListener([&menu] { menu.Levels(); });
    ViewKit::Button(root, "OnePlayer", "One player", 810.0f, size).AddListener([&menu] {
        menu.OnePlayer();
    });
    ViewKit::Button(root, "TowPlayers", "Two players", 940.0f, size).AddListener([&menu] {
        menu.TowPlayers();
    });
    ViewKit::Button(root, "Options", "Options", 1070.0f, size, ViewKit::Style::secondary)
        .AddListener([&menu] { menu.Options(); });
    // In the top corner, out of the way of the ways in: the help, as F1 opens it.
    ViewKit::Button(root, "Help", "Help", 80.0f, {150.0f, 88.0f}, ViewKit::Style::secondary, 270.0f)
        .AddListener([&root] {
            if (UIHelp* help = UIHelp::Of(root)) help->Open();
        });
    NoticeViews::BuildSaveNotice(root);

    // Landscape: the name and the pieces on the left, the four ways in on the right, each group
    // centred in the band's height.
    auto& layout = root.AddComponent<ScreenLayout>();
    layout.KeepChildren(root);
    if (Node* banner = root.FindDescendant("Dismiss")) layout.Keep(*banner);
    layout.landscape = [&root](const ScreenShape&) {
        for (const char* name : {"Title", "Subtitle", "PieceO", "PieceX"}) {
            Node& node = *root.FindChild(name);
            node.anchoredPosition =
                node.anchoredPosition + Vec2{-kLandscapeColumn, kLandscapeTitleLift};
        }
        for (const char* name : {"Levels", "OnePlayer", "TowPlayers", "Options"}) {
            Node& node = *root.FindChild(name);
            node.anchoredPosition =
                node.anchoredPosition + Vec2{kLandscapeColumn, kLandscapeButtonsLift};
        }
        // The top corner of the band, over the ways in.
        root.FindChild("Help")->anchoredPosition.x += kLandscapeColumn;
    };
    return menu;
}

UITipOptions& MenuViews::BuildOptions(eng::Scene& scene) {
    Node& root = ViewKit::Screen(scene, "UITipOptions");
    ViewKit::Backdrop(root, Palette::dim);
    Node& card = ViewKit::Card(root, "Panel", {600.0f, 600.0f});
    ViewKit::Label(card, "Title", "Options", 90.0f, {520.0f, 80.0f},
                   {.fontSize = 56.0f, .bold = true});

    auto& options = root.AddComponent<UITipOptions>();
    options.aniDialog = &ViewKit::DialogAnimation(root);
    options.ToggleMusic = &ViewKit::Toggle(card, "Music", "Music", 220.0f, 520.0f);
    options.ToggleSound = &ViewKit::Toggle(card, "Sound", "Sound", 350.0f, 520.0f);
    options.uiNoSoundDevice =
        &ViewKit::Label(card, "NoSoundDevice", "No sound device found", 420.0f, {520.0f, 34.0f},
                        {.fontSize = 26.0f, .color = Palette::softInk});
    options.uiNoSoundDevice->GetNode().SetActive(false);
    ViewKit::Button(card, "Back", "Back", 500.0f, {520.0f, ViewKit::kControlHeight},
                    ViewKit::Style::secondary)
        .AddListener([&options] { options.OnClose(); });
    return options;
}
