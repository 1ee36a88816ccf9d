/*
 * UIGame keeps raw observer pointers, so a listener registers on creation and unregisters on
 * destruction.
 */
#include "ui/game/RoundListener.h"

#include "engine/Node.h"
#include "ui/game/UIGame.h"

void RoundListener::OnCreate() {
    game_ = GetNode().GetComponent<UIGame>();
    if (game_) game_->AddObserver(this);
}

void RoundListener::OnDestroy() {
    if (game_) game_->RemoveObserver(this);
}
