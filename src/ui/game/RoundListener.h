#pragma once
// A component on the game screen's node that the screen tells of its round's moments: the base
// of the views the screen carries beside its own parts. It is added after the screen.
#include "engine/Component.h"
#include "ui/game/RoundObserver.h"

class UIGame;

class RoundListener : public eng::Component, public RoundObserver {
  protected:
    // Starts listening to the game screen on the same node.
    void OnCreate() override;
    void OnDestroy() override;
    // The screen listened to; null on a node without one.
    UIGame* Screen() const { return game_; }

  private:
    UIGame* game_ = nullptr;
};
