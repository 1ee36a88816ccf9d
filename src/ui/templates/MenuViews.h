#pragma once
// View trees of the main menu and the options dialog, with their controls wired to the dialogs'
// operations.
namespace eng {
class Scene;
}
class UIMenu;
class UITipOptions;

class MenuViews {
  public:
    // "UIMenu": title, art, the four buttons Levels, OnePlayer, TowPlayers, Options, and the
    // save notice (see NoticeViews).
    static UIMenu& BuildMenu(eng::Scene& scene);
    // "UITipOptions": the switches Music and Sound, and Back.
    static UITipOptions& BuildOptions(eng::Scene& scene);
};
