#pragma once
// The scene-root controller: starts the game (service bridge, sound switches, main menu), routes
// between the screens that lead into a round, and holds the present level.
//
// This header is the one place that lower layers look up to: the board model, the computer and
// the tally read the present level through gGameCtrl. Its read side is inline and the screens are
// only forward-declared, so including it links nothing above the rules.
#include <memory>

#include "engine/Component.h"
#include "rules/DataLevel.h"

namespace eng {
class AudioSource;
}
class UIMenu;
class UILevel;
class UITipOnePlayer;
class UITipTowPlayer;
class UIGame;
class UITipGameScore;
class UITipOptions;
class UITipRate;
class DataGameResult;

class GameContrl : public eng::Component {
  public:
    // The ten scene references the controller works with; the scene that builds the screens
    // hands them over when it attaches the controller, so they are in place for its creation.
    struct SceneRefs {
        eng::AudioSource* music = nullptr;
        eng::AudioSource* sound = nullptr;
        UIMenu* menu = nullptr;
        UILevel* level = nullptr;
        UITipOnePlayer* tipOnePlayer = nullptr;
        UITipTowPlayer* tipTowPlayer = nullptr;
        UIGame* game = nullptr;
        UITipGameScore* tipGameScore = nullptr;
        UITipOptions* tipOptions = nullptr;
        UITipRate* tipRate = nullptr;
    };

    // A controller without screens or players (rules and player tests, the simulator).
    GameContrl() = default;
    explicit GameContrl(const SceneRefs& refs);

    // The one controller; set when it is created, before any component's first frame.
    inline static GameContrl* gGameCtrl = nullptr;

    // The level of the round being played or last played; empty before the first game.
    std::shared_ptr<DataLevel> GetPresentLevel() const { return presentLevel; }

    // Bound when the scene is built; the controller never assigns them.
    eng::AudioSource* mAudioMusic = nullptr;
    eng::AudioSource* mAudioSound = nullptr;
    UIMenu* uiMenu = nullptr;
    UILevel* uiLevel = nullptr;
    UITipOnePlayer* uiTipOnePlayer = nullptr;
    UITipTowPlayer* uiTipTowPlayer = nullptr;
    UIGame* uiGame = nullptr;
    UITipGameScore* uiTipGameScore = nullptr;
    UITipOptions* uiTipOptions = nullptr;
    UITipRate* uiTipRate = nullptr;

    // Plays a built-in level: it becomes the present level; the game screen opens over the list.
    void StartGame(std::shared_ptr<DataLevel> level);
    // Plays a custom game: it becomes the present level; the game screen opens over the menu.
    void StartFightGame(std::shared_ptr<DataLevel> level);
    // Replays the present level on the game screen.
    void TryAgain();
    // Moves the present level to the catalogue's next level and starts it.
    void StartNextGame();
    // Fills the result dialog and shows it over the game screen.
    void ShowGameResult(DataGameResult& result);
    // Shows the rating prompt.
    void ShowTipRate();
    // Turns the music player on or off.
    void SetGameMusic(bool isOn);
    // Turns the sound-effects player on or off.
    void SetGameSound(bool isOn);

  protected:
    // Becomes gGameCtrl, starts the service bridge and closes every screen at once.
    void OnCreate() override;
    // Logs the online parameter, applies the saved sound switches and shows the menu.
    void OnStart() override;
    void OnDestroy() override;
    // The application's pause and resume reach the analytics service, and nothing else.
    void OnAppPause() override;
    void OnAppResume() override;

  private:
    void CloseEveryDialog();

    std::shared_ptr<DataLevel> presentLevel;
};
