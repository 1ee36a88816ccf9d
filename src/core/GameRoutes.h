#pragma once
// The ways between the screens that the screens ask for: start a level or a custom game, replay,
// go on to the next level, show the result, the rating prompt or the options, switch the music
// and the sound. The controller implements them; the screens call them on the controller they
// find in gGameCtrl. Declared below the screens (with the records they carry only named), so
// that the screens' libraries need nothing of the controller's library to link.
#include <memory>

class DataLevel;
class DataGameResult;

class GameRoutes {
  public:
    virtual ~GameRoutes() = default;

    // Plays a built-in level: it becomes the present level; the game screen opens over the list.
    virtual void StartGame(std::shared_ptr<DataLevel> level) = 0;
    // Plays a custom game: it becomes the present level; the game screen opens over the menu.
    virtual void StartFightGame(std::shared_ptr<DataLevel> level) = 0;
    // Replays the present level on the game screen.
    virtual void TryAgain() = 0;
    // Moves the present level to the catalogue's next level and starts it.
    virtual void StartNextGame() = 0;
    // Fills the result dialog and shows it over the game screen.
    virtual void ShowGameResult(DataGameResult& result) = 0;
    // Shows the rating prompt.
    virtual void ShowTipRate() = 0;
    // Shows the options over the screen that asks, which stays open beneath them.
    virtual void ShowOptions() = 0;
    // Turns the music player on or off.
    virtual void SetGameMusic(bool isOn) = 0;
    // Turns the sound-effects player on or off.
    virtual void SetGameSound(bool isOn) = 0;

  protected:
    GameRoutes() = default;
    GameRoutes(const GameRoutes&) = default;
    GameRoutes& operator=(const GameRoutes&) = default;
};
