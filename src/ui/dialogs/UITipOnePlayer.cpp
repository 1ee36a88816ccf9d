/*
 * Adds a computer grade to the board size and line length that the shared setup code reads, and
 * logs the level about to start.
 */
#include "ui/dialogs/UITipOnePlayer.h"

#include "engine/Log.h"
#include "rules/DataLevel.h"
#include "ui/dialogs/SetupChoices.h"

void UITipOnePlayer::OnStart() {
    // Needs the two shared lists as well, the same condition under which the base start does its
    // work.
    if (mDropdowmSize && mDropdowmAlign && mDropDownDifficulty)
        mDropDownDifficultyOptions = &mDropDownDifficulty->Options();
    UITipSetup::OnStart();
}

std::shared_ptr<DataLevel> UITipOnePlayer::CreatLevel() const {
    std::int32_t rowNum = 0, linkNum = 0;
    if (!ChosenBoard(rowNum, linkNum)) return nullptr;
    return std::make_shared<DataLevel>(rowNum, linkNum,
                                       SetupChoices::ChosenGrade(mDropDownDifficulty));
}

void UITipOnePlayer::OnPlay(const DataLevel& level) const {
    eng::log::Info("RowNum: ", level.RowNum, ".....LinkNum: ", level.LinkNum,
                   ".....Grade: ", Name(level.Grade()), ".....GameMode: ", Name(level.GameMode()));
}
