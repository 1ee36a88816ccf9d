/*
 * Builds a level bar from its template and fills it from the catalogue. The bar holds an id
 * instead of a record, so a refresh and a click each look the level up again and see its current
 * lock and wins. Create only stores the id and callback; ShowLevelState must run afterwards to
 * fill the views.
 */
#include "ui/dialogs/UILevelBar.h"

#include <string>

#include "data/DataLevels.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "rules/DataLevel.h"
#include "rules/Define.h"
#include "ui/dialogs/UnlockHint.h"

namespace {
// Null when there is no catalogue as well as when the lookup finds nothing, so callers need a
// single check.
std::shared_ptr<DataLevel> LookUp(std::int32_t id) {
    DataLevels* levels = DataLevels::Instance();
    return levels ? levels->GetLevel(id) : nullptr;
}

void SetText(eng::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

UILevelBar* UILevelBar::Create(eng::Node& parent, const DataLevel& level, LevelCallback cb) {
    UILevelBar* bar = eng::Resources::PlaceWith<UILevelBar>("Prefabs/UILevelBar", parent);
    if (!bar) {
        eng::log::Warning("UILevelBar: the template Prefabs/UILevelBar made no bar for level id ",
                          level.ID);
        return nullptr;
    }
    bar->mLevelId = level.ID;
    bar->onClickCallback = std::move(cb);
    return bar;
}

void UILevelBar::ShowLevelState() {
    const std::shared_ptr<DataLevel> level = LookUp(mLevelId);
    // With no record the views keep what they last showed.
    if (!level) return;
    const std::string rows = std::to_string(level->RowNum);
    SetText(mTextRowNum, rows + "X" + rows);
    SetText(mTextGrade, Name(level->Grade()));
    SetText(mTextWinTimes, std::to_string(level->WinTimes) + " Wins");
    if (mLockInfo) mLockInfo->SetActive(level->Lock);
    if (mClickBtn) mClickBtn->interactable = !level->Lock;
    SetText(mTextLevelNo, "Level " + std::to_string(level->ID));
    SetText(mTextGoal, level->Lock ? "" : std::to_string(level->LinkNum) + " in a row");
    // Wins on the level before open this one.
    const std::shared_ptr<DataLevel> opener =
        level->Lock && level->ID > 1 ? LookUp(level->ID - 1) : nullptr;
    // The hint needs the record directly before this one: locked level 3 uses level 2, and a
    // record with another id is not used. Level 1 and open levels get an empty text, which also
    // clears a hint left from when the level was locked.
    SetText(mTextUnlockHint,
            opener && opener->ID == level->ID - 1 ? UnlockHint::ForLockedLevel(*opener) : "");
}

void UILevelBar::ShowNew(bool shown) {
    if (uiNewMark) uiNewMark->SetActive(shown);
}

void UILevelBar::OnClick() {
    if (!onClickCallback) return;
    const std::shared_ptr<DataLevel> level = LookUp(mLevelId);
    // The disabled button already keeps a locked level from starting; this also holds when the
    // bar is pressed from code or the level was locked since the last refresh.
    if (level && !level->Lock) onClickCallback(level);
}
