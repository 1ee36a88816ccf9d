/*
 * Builds a level from board size and line length alone, giving no grade.
 */
#include "ui/dialogs/UITipTowPlayer.h"

#include "rules/DataLevel.h"

std::shared_ptr<DataLevel> UITipTowPlayer::CreatLevel() const {
    std::int32_t rowNum = 0, linkNum = 0;
    if (!ChosenBoard(rowNum, linkNum)) return nullptr;
    return std::make_shared<DataLevel>(rowNum, linkNum);
}
