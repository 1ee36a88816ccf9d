#include "ui/game/UICell.h"

#include "data/DataSetting.h"
#include "engine/Audio.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/Visuals.h"

UICell::UICell(const Parts& parts)
    : mClickBtn(parts.clickBtn),
      Opieces(parts.oPieces),
      Xpieces(parts.xPieces),
      uiScoreTxt(parts.scoreTxt) {}

void UICell::OnCreate() {
    // The listener outlives nothing: it is stored on a button of this cell's own subtree.
    if (mClickBtn) mClickBtn->AddListener([this] { OnCellClick(); });
}

UICell* UICell::Create(eng::Node& parent, int index, Callback<UICell&> cb) {
    eng::Node* node = eng::Resources::Instantiate("Prefabs/UICell", parent);
    if (!node) return nullptr;
    UICell* cell = node->GetComponent<UICell>();
    if (!cell) {
        node->Destroy();
        return nullptr;
    }
    node->SetParent(&parent);
    node->anchoredPosition = {0.0f, 0.0f};
    node->localScale = {1.0f, 1.0f};
    // Automation addresses cells by index ("UIGame/Board/4"); the name helps in dumps.
    node->SetName(std::to_string(index));
    cell->SetPiece(Define::Pieces::empty);
    cell->callback = std::move(cb);
    cell->cellIndex_ = index;
    return cell;
}

void UICell::ShowPiece(eng::Node* piece, bool show, bool sound) {
    if (!piece) return;
    if (auto* audio = piece->GetComponent<eng::AudioSource>()) audio->SetEnabled(sound);
    if (show) piece->SetActive(true);
}

void UICell::SetPiece(Define::Pieces p) {
    pieces_ = p;
    if (Opieces) Opieces->SetActive(false);
    if (Xpieces) Xpieces->SetActive(false);
    const DataSetting* settings = DataSetting::Instance();
    const bool sound = settings && settings->GetGameSound();
    ShowPiece(Opieces, p == Define::Pieces::O, sound);
    ShowPiece(Xpieces, p == Define::Pieces::X, sound);
}

void UICell::OnCellClick() {
    if (pieces_ != Define::Pieces::empty) return;
    callback(*this);
}

void UICell::DestroyItself() {
    GetNode().Destroy();
}

void UICell::SetDebugScoreText(const std::string& text) {
    if (uiScoreTxt) uiScoreTxt->text = text;
}

const std::string& UICell::DebugScoreText() const {
    static const std::string none;
    return uiScoreTxt ? uiScoreTxt->text : none;
}
