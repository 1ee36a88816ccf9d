#include "ui/game/UIGame.h"

#include "app/GameContrl.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "ui/dialogs/UITipOptions.h"

const char* UIGame::StateName(State value) {
    switch (value) {
        case State::ide:
            return "ide";
        case State::start:
            return "start";
        case State::playerO_turn:
            return "playerO_turn";
        case State::playerX_turn:
            return "playerX_turn";
        case State::playerX_AI_turn:
            return "playerX_AI_turn";
        case State::end:
            return "end";
        case State::game_result:
            return "game_result";
    }
    return "ide";
}

void UIGame::TryAgain() {}

void UIGame::StartNextGame() {}

void UIGame::Options() {
    if (GameContrl* ctrl = GameContrl::gGameCtrl; ctrl && ctrl->uiTipOptions)
        ctrl->uiTipOptions->Show(true, nullptr, nullptr);
}

void UIGame::OnTick() {
    if (GetScene().GetInput().KeyDown(eng::Key::back) && uiLastDialog) OnClose();
}
