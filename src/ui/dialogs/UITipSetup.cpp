/*
 * Turns the drop-down choices into a level and hands it to the game controller once the dialog has
 * closed. A change of size rebuilds the line lengths, and Play gets its level from the derived
 * dialog's CreatLevel, which can read both lists back through ChosenBoard.
 */
#include "ui/dialogs/UITipSetup.h"

#include "app/GameContrl.h"
#include "engine/Log.h"
#include "rules/DataLevel.h"
#include "ui/dialogs/SetupChoices.h"

void UITipSetup::OnStart() {
    if (!mDropdowmSize || !mDropdowmAlign) return;
    mDropdowmSizeOptions = &mDropdowmSize->Options();
    mDropdowmAlignOptions = &mDropdowmAlign->Options();
    mDropdowmSize->AddListener([this](int index) { ClickDropdowmSize(index); });
    // Fills the lengths for the size already selected, without waiting for a change.
    ClickDropdowmSize(mDropdowmSize->Value());
}

void UITipSetup::ClickDropdowmSize(int /*index*/) {
    if (!mDropdowmSize || !mDropdowmAlign) return;
    SetupChoices::RebuildAlignList(*mDropdowmSize, *mDropdowmAlign, mItemBG, dialog_);
}

bool UITipSetup::ChosenBoard(std::int32_t& rowNum, std::int32_t& linkNum) const {
    if (!mDropdowmSize || !mDropdowmAlign) return false;
    const auto rows = SetupChoices::ChosenRowNum(*mDropdowmSize, dialog_);
    // With no valid size, the empty result is reused and the length list is not read.
    const auto length = rows ? SetupChoices::ChosenLinkNum(*mDropdowmAlign, dialog_) : rows;
    if (!rows || !length) return false;
    // Written only when both choices are valid, so a failure leaves the caller's values alone.
    rowNum = *rows;
    linkNum = *length;
    return true;
}

void UITipSetup::Play() {
    const std::shared_ptr<DataLevel> chosen = CreatLevel();
    if (!chosen) {
        eng::log::Warning(dialog_, ": Play refused, the choices make no game");
        return;
    }
    OnPlay(*chosen);
    Close(true, false, [this, chosen] {
        // Made again from the drop-downs as they stand after the animation; should code have
        // spoilt them meanwhile, the game chosen at the click still starts.
        std::shared_ptr<DataLevel> level = CreatLevel();
        if (GameContrl* ctrl = GameContrl::gGameCtrl) ctrl->StartFightGame(level ? level : chosen);
    });
}
