#include "ui/dialogs/UILevel.h"

#include "app/GameContrl.h"
#include "ui/dialogs/UITipOptions.h"

void UILevel::Options() {
    Close(true, false, [this] {
        if (GameContrl* ctrl = GameContrl::gGameCtrl; ctrl && ctrl->uiTipOptions)
            ctrl->uiTipOptions->Show(true, this, nullptr);
    });
}
