#include "rules/players/DataGameResult.h"

#include <limits>

#include "app/GameContrl.h"
#include "data/DataLevels.h"
#include "engine/Log.h"

void DataGameResult::SetGameResult(Define::Pieces side) {
    winSide = side;
    switch (side) {
        case Define::Pieces::X:
            gameResult = Define::GameResult::lose;
            ++playerXWins;
            break;
        case Define::Pieces::O:
            gameResult = Define::GameResult::win;
            ++playerOWins;
            CountWinOnPresentLevel();
            break;
        case Define::Pieces::empty:
            gameResult = Define::GameResult::draw;
            break;
    }
}

void DataGameResult::CountWinOnPresentLevel() {
    const auto level = GameContrl::gGameCtrl ? GameContrl::gGameCtrl->GetPresentLevel() : nullptr;
    // Custom and two-player games belong to no catalogue entry: they count on the screen only.
    if (!level || level->GameMode() == Define::GameMode::PtoP || level->ID == 0) return;
    // A count read back at its largest value stays there rather than overflowing.
    if (level->WinTimes < std::numeric_limits<std::int32_t>::max()) ++level->WinTimes;
    DataLevels* catalogue = DataLevels::Instance();
    if (!catalogue) return;
    // Saved at once, so a win is kept even when the game ends before the next unlock.
    catalogue->SaveProgress();
    if (level->WinTimes < level->unlockWinTimes) return;
    const auto next = catalogue->GetLevel(level->ID + 1);
    eng::log::Info("Unlock next level nextLevel id = ", next->ID);
    catalogue->SetLevelLock(next->ID, false);
}
