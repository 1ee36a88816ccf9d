#pragma once
// The words that tell the player how levels open: on a locked bar of the level list, on the
// result dialog while the next level is still closed, and on the next-level button of the last
// level, whose next level is the first one again. Three wins on a level open the next one; the
// texts count the wins still missing.
#include <string>

class DataLevel;

class UnlockHint {
  public:
    // For a locked level opened by wins on `opener` (the level before it): "3 wins on level 1
    // open it", or "2 more wins on level 1 open it" once `opener` has been won.
    static std::string ForLockedLevel(const DataLevel& opener);
    // For the result dialog of `level` while its next level is closed: "3 wins open the next
    // level", or "2 more wins open the next level" once `level` has been won.
    static std::string ForNextLevel(const DataLevel& level);
    // The next-level button's caption from `level` to `next`: "Next level", or "Back to level 1"
    // when the catalogue wraps round to the start.
    static std::string NextButton(const DataLevel& level, const DataLevel& next);
    // Wins on `level` still missing for its next level to open; at least 1.
    static int WinsMissing(const DataLevel& level);
};
