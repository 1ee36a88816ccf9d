#include "ui/dialogs/UITipTowPlayer.h"

#include "app/GameContrl.h"
#include "engine/Log.h"
#include "rules/DataLevel.h"
#include "ui/dialogs/SetupChoices.h"

namespace {
constexpr const char* kDialog = "UITipTowPlayer";
}

void UITipTowPlayer::OnStart() {
    if (!mDropdowmSize || !mDropdowmAlign) return;
    mDropdowmSizeOptions = &mDropdowmSize->Options();
    mDropdowmAlignOptions = &mDropdowmAlign->Options();
    mDropdowmSize->AddListener([this](int index) { ClickDropdowmSize(index); });
    ClickDropdowmSize(mDropdowmSize->Value());
}

void UITipTowPlayer::ClickDropdowmSize(int /*index*/) {
    if (!mDropdowmSize || !mDropdowmAlign) return;
    SetupChoices::RebuildAlignList(*mDropdowmSize, *mDropdowmAlign, mItemBG, kDialog);
}

std::shared_ptr<DataLevel> UITipTowPlayer::CreatLevel() const {
    if (!mDropdowmSize || !mDropdowmAlign) return nullptr;
    const auto rows = SetupChoices::ChosenRowNum(*mDropdowmSize, kDialog);
    const auto length = rows ? SetupChoices::ChosenLinkNum(*mDropdowmAlign, kDialog) : rows;
    if (!rows || !length) return nullptr;
    return std::make_shared<DataLevel>(*rows, *length);
}

void UITipTowPlayer::Play() {
    const std::shared_ptr<DataLevel> chosen = CreatLevel();
    if (!chosen) {
        eng::log::Warning(kDialog, ": Play refused, the choices make no game");
        return;
    }
    Close(true, false, [this, chosen] {
        // Made again from the drop-downs as they stand after the animation; should code have
        // spoilt them meanwhile, the game chosen at the click still starts.
        std::shared_ptr<DataLevel> level = CreatLevel();
        if (GameContrl* ctrl = GameContrl::gGameCtrl) ctrl->StartFightGame(level ? level : chosen);
    });
}
