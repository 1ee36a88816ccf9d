#include "rules/players/DataGameResult.h"

#include <limits>

#include "app/GameContrl.h"
#include "data/DataLevels.h"
#include "engine/Log.h"

void DataGameResult::SetGameResult(Define::Pieces side) {
    winSide = side;
    openedLevel = 0;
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
    const auto level = GameContrl::PresentLevel();
    if (!level) return;
    DataLevels* catalogue = DataLevels::Instance();
    if (!catalogue) return;
    // Only a built-in level against the computer counts the win on its record. Custom and
    // two-player games (unlock count 0) still reach the unlock step below, which asks for the
    // level after id 0: level 1, always open, so they open nothing.
    if (level->GameMode() != Define::GameMode::PtoP && level->ID != 0) {
        // A count read back at its largest value stays there rather than overflowing.
        if (level->WinTimes < std::numeric_limits<std::int32_t>::max()) ++level->WinTimes;
        // Saved at once, so a win is kept even when the game ends before the next unlock.
        catalogue->SaveProgress();
    }
    if (level->WinTimes < level->unlockWinTimes) return;
    const auto next = catalogue->GetLevel(DataLevels::NextId(level->ID));
    eng::log::Info("Unlock next level nextLevel id = ", next->ID);
    const bool wasLocked = next->Lock;
    catalogue->SetLevelLock(next->ID, false);
    if (!wasLocked) return;
    openedLevel = next->ID;
    catalogue->MarkNewlyOpened(next->ID);
}

std::string DataGameResult::ScoreText() const {
    return std::to_string(playerOWins) + " : " + std::to_string(playerXWins);
}
