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
    void ShowTipRate();
    void SetGameMusic(bool isOn);
    void SetGameSound(bool isOn);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnAppPause() override;
    void OnAppResume() override;

  private:
    std::shared_ptr<DataLevel> presentLevel;
};
