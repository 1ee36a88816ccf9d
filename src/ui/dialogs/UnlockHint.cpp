#include "ui/dialogs/UnlockHint.h"

#include <algorithm>

#include "rules/DataLevel.h"

namespace {
// "3 wins", "2 more wins", "1 more win": how many wins are still to come.
std::string Wins(const DataLevel& level) {
    const int missing = UnlockHint::WinsMissing(level);
    const std::string more = level.WinTimes > 0 ? " more" : "";
    return std::to_string(missing) + more + (missing == 1 ? " win" : " wins");
}

// The verb agrees with the count: "1 win opens", "2 wins open".
std::string Open(const DataLevel& level) {
    return UnlockHint::WinsMissing(level) == 1 ? " opens" : " open";
}
}  // namespace

int UnlockHint::WinsMissing(const DataLevel& level) {
    return std::max(1, level.unlockWinTimes - level.WinTimes);
}

std::string UnlockHint::ForLockedLevel(const DataLevel& opener) {
    return Wins(opener) + " on level " + std::to_string(opener.ID) + Open(opener) + " it";
}

std::string UnlockHint::ForNextLevel(const DataLevel& level) {
    return Wins(level) + Open(level) + " the next level";
}

std::string UnlockHint::NextButton(const DataLevel& level, const DataLevel& next) {
    if (next.ID <= level.ID) return "Back to level " + std::to_string(next.ID);
    return "Next level";
}
