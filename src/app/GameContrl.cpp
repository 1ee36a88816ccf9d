#include "app/GameContrl.h"

#include "engine/Log.h"

void GameContrl::OnCreate() {
    gGameCtrl = this;
}

void GameContrl::OnStart() {}

void GameContrl::OnDestroy() {
    // The run is over; nothing may reach a controller that no longer exists.
    if (gGameCtrl == this) gGameCtrl = nullptr;
}

void GameContrl::OnAppPause() {}
void GameContrl::OnAppResume() {}

void GameContrl::StartGame(std::shared_ptr<DataLevel> level) {
    presentLevel = std::move(level);
}

void GameContrl::StartFightGame(std::shared_ptr<DataLevel> level) {
    presentLevel = std::move(level);
}

void GameContrl::TryAgain() {}

void GameContrl::StartNextGame() {
    eng::log::Info("StartNextGame presentLevel.ID = ", presentLevel ? presentLevel->ID : 0);
}

void GameContrl::ShowGameResult(DataGameResult&) {}
void GameContrl::ShowTipRate() {}
void GameContrl::SetGameMusic(bool) {}
void GameContrl::SetGameSound(bool) {}
