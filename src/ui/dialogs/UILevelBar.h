#pragma once
// One row of the level list: the level's board size, grade and wins, a lock marker while the
// level is locked, and a button that reports the click to the list. Under them the bar names the
// level and its goal, or, while it is locked, how it opens. The bar keeps only the level's id and
// reads the catalogue's record afresh whenever it needs it.
#include <cstdint>
#include <memory>

#include "core/Callback.h"
#include "engine/Component.h"

namespace eng {
class Button;
class Node;
class Text;
}  // namespace eng
class DataLevel;

class UILevelBar : public eng::Component {
  public:
    using LevelCallback = Callback<std::shared_ptr<DataLevel>>;

    eng::Node* mLockInfo = nullptr;
    eng::Button* mClickBtn = nullptr;
    eng::Text* mTextRowNum = nullptr;
    eng::Text* mTextGrade = nullptr;
    eng::Text* mTextWinTimes = nullptr;
    // "Level 2"; "4 in a row" while open; "3 wins on level 1 open it" while locked. Each may be
    // missing.
    eng::Text* mTextLevelNo = nullptr;
    eng::Text* mTextGoal = nullptr;
    eng::Text* mTextUnlockHint = nullptr;
    // "New" on the level opened last, in the lock's place; may be missing.
    eng::Node* uiNewMark = nullptr;
    std::int32_t mLevelId = 0;
    LevelCallback onClickCallback;

    // Builds a bar from "Prefabs/UILevelBar" under `parent` for `level`; its texts are filled by
    // ShowLevelState. Null (with a log line) when the template is missing or has no bar.
    static UILevelBar* Create(eng::Node& parent, const DataLevel& level, LevelCallback cb);

    // Refreshes the texts, the lock marker, the hint and the button from the catalogue's record.
    void ShowLevelState();
    // Marks the bar as the level opened last, or takes the mark away.
    void ShowNew(bool shown);
    // The button's action: hands the catalogue's record of this bar's level to the callback.
    void OnClick();
};
