#pragma once
// The scene-root controller: starts the game (service bridge, sound switches, main menu), routes
// between the screens that lead into a round, and holds the present level.
//
// This header is the one place that lower layers look up to: the board model, the computer and
// the tally read the present level through gGameCtrl. Its read side is inline, the screens are
// only forward-declared and the screens reach the routes through GameRoutes' virtual calls, so
// including it links nothing of the controller's library.
#include <memory>

#include "core/GameRoutes.h"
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

// The game's eight screens, the one list of them: the scene that builds them fills it, and the
// controller holds them under these names.
struct GameScreens {
    UIMenu* uiMenu = nullptr;
    UILevel* uiLevel = nullptr;
    UITipOnePlayer* uiTipOnePlayer = nullptr;
    UITipTowPlayer* uiTipTowPlayer = nullptr;
    UIGame* uiGame = nullptr;
    UITipGameScore* uiTipGameScore = nullptr;
    UITipOptions* uiTipOptions = nullptr;
    UITipRate* uiTipRate = nullptr;
};

class GameContrl : public eng::Component, public GameRoutes, public GameScreens {
  public:
    // The scene references the controller works with; the scene that builds the screens hands
    // them over when it attaches the controller, so they are in place for its creation.
    struct SceneRefs {
        eng::AudioSource* music = nullptr;
        eng::AudioSource* sound = nullptr;
        GameScreens screens;
    };

    // A controller without screens or players (rules and player tests, the simulator).
    GameContrl() = default;
    explicit GameContrl(const SceneRefs& refs);

    // The one controller; set when it is created, before any component's first frame. One per
    // thread, as scenes are (the simulator's threads each have one).
    inline static thread_local GameContrl* gGameCtrl = nullptr;

    // The level of the round being played or last played; empty before the first game.
    std::shared_ptr<DataLevel> GetPresentLevel() const { return presentLevel; }
    // The present level of the one controller, read afresh; empty without a controller.
    static std::shared_ptr<DataLevel> PresentLevel() {
        return gGameCtrl ? gGameCtrl->GetPresentLevel() : nullptr;
    }

    // Bound when the scene is built, as are the screens (GameScreens); the controller never
    // assigns them.
    eng::AudioSource* mAudioMusic = nullptr;
    eng::AudioSource* mAudioSound = nullptr;

    // The routes between the screens (GameRoutes tells what each does).
    void StartGame(std::shared_ptr<DataLevel> level) override;
    void StartFightGame(std::shared_ptr<DataLevel> level) override;
    void TryAgain() override;
    void StartNextGame() override;
    void ShowGameResult(DataGameResult& result) override;
    void ShowTipRate() override;
    void ShowOptions() override;
    void SetGameMusic(bool isOn) override;
    void SetGameSound(bool isOn) override;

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
