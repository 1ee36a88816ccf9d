#pragma once
// The main menu: the first screen and the hub the others return to. Each of its four actions
// closes the menu with its animation and then opens the chosen dialog with the menu as that
// dialog's previous one, so closing it brings the menu back. The back key sends the game to the
// background and leaves the menu open.
#include "core/UIDialog.h"

class UIMenu : public UIDialog {
  public:
    // Opens the level list.
    void Levels();
    // Opens the one-player game setup.
    void OnePlayer();
    // Opens the two-player game setup.
    void TowPlayers();
    // Opens the options.
    void Options();

  protected:
    // Back key: to the background, instead of the framework's close.
    void OnTick() override;

  private:
    // Closes the menu; when the close is done, shows the dialog `pick` chooses from the
    // controller, with the menu as its previous dialog.
    void CloseAndShow(UIDialog* (*pick)());
};
