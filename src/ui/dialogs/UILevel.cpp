#include "ui/dialogs/UILevel.h"

#include "app/GameContrl.h"
#include "data/DataLevels.h"
#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Control.h"
#include "ui/dialogs/UILevelBar.h"
#include "ui/dialogs/UITipOptions.h"

void UILevel::OnStart() {
    CreatBars();
}

void UILevel::CreatBars() {
    if (barsCreated) return;
    barsCreated = true;
    DataLevels* catalogue = DataLevels::Instance();
    if (!catalogue || !mLevelsList) return;
    for (const std::shared_ptr<DataLevel>& level : catalogue->GetLevelList()) {
        eng::log::Info("CreatBars level id = ", level->ID, ", rowNum = ", level->RowNum);
        UILevelBar::LevelCallback forward = [this](std::shared_ptr<DataLevel> clicked) {
            OnBarBtnClick(std::move(clicked));
        };
        UILevelBar* bar = UILevelBar::Create(*mLevelsList, *level, std::move(forward));
        if (!bar) continue;
        // Filled at once, so the opening animation already shows the real state.
        bar->ShowLevelState();
        mLevelBars.push_back(bar);
    }
    MarkNewlyOpened();
}

void UILevel::Init() {
    UIDialog::Init();
    ShowEveryBarState();
    MarkNewlyOpened();
}

// The level a win opened since the list was last shown carries "New" for this showing. Only
// once the bars are there: the list's creation must not be what brings the catalogue into being.
void UILevel::MarkNewlyOpened() {
    if (mLevelBars.empty()) return;
    DataLevels* catalogue = DataLevels::Instance();
    const int opened = catalogue ? catalogue->TakeNewlyOpened() : 0;
    for (UILevelBar* bar : mLevelBars)
        bar->ShowNew(bar->mLevelId == opened);
}

void UILevel::OnShow() {
    UIDialog::OnShow();
    ShowEveryBarState();
}

void UILevel::DoClose() {
    UIDialog::DoClose();
}

eng::Control* UILevel::FirstFocus() {
    for (auto bar = mLevelBars.rbegin(); bar != mLevelBars.rend(); ++bar)
        if ((*bar)->mClickBtn && (*bar)->mClickBtn->IsInteractable()) return (*bar)->mClickBtn;
    return UIDialog::FirstFocus();
}

void UILevel::ShowEveryBarState() {
    for (UILevelBar* bar : mLevelBars)
        bar->ShowLevelState();
}

void UILevel::Options() {
    Close(true, false, [this] {
        if (GameContrl* ctrl = GameContrl::gGameCtrl; ctrl && ctrl->uiTipOptions)
            ctrl->uiTipOptions->Show(true, this, nullptr);
    });
}

void UILevel::OnBarBtnClick(std::shared_ptr<DataLevel> level) {
    Close(true, false, [level] {
        if (GameContrl* ctrl = GameContrl::gGameCtrl) ctrl->StartGame(level);
    });
}
