#include "ui/game/UICell.h"

#include "data/DataSetting.h"
#include "engine/AudioSource.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TweenPlayer.h"

UICell::UICell(const Parts& parts)
    : mClickBtn(parts.clickBtn),
      Opieces(parts.oPieces),
      Xpieces(parts.xPieces),
      uiScoreTxt(parts.scoreTxt),
      face_(parts.face),
      lastMove_(parts.lastMove),
      previewImage_(parts.preview),
      heatImage_(parts.heat),
      heatText_(parts.heatTxt) {}

void UICell::OnCreate() {
    // The listener outlives nothing: it is stored on a button of this cell's own subtree.
    if (mClickBtn) mClickBtn->AddListener([this] { OnCellClick(); });
}

UICell* UICell::Create(eng::Node& parent, int index, Callback<UICell&> cb) {
    UICell* cell = eng::Resources::PlaceWith<UICell>("Prefabs/UICell", parent);
    if (!cell) return nullptr;
    eng::Node* node = &cell->GetNode();
    // Automation addresses cells by index ("UIGame/Board/4"); the name helps in dumps.
    node->SetName(std::to_string(index));
    cell->SetPiece(Define::Pieces::empty);
    cell->callback = std::move(cb);
    cell->cellIndex_ = index;
    return cell;
}

void UICell::SetPieceSound(eng::Node* piece, Sound sound) {
    if (!piece) return;
    if (auto* audio = piece->GetComponent<eng::AudioSource>())
        audio->SetEnabled(sound == Sound::on);
}

void UICell::PopIn(eng::Node* piece) {
    if (!piece) return;
    piece->SetActive(true);
    // A new piece pops in from small: the eye goes to where it landed.
    if (auto* pop = piece->GetComponent<eng::TweenPlayer>()) {
        pop->Sample(0.0f);
        pop->PlayForward();
    }
}

void UICell::SetPiece(Define::Pieces p) {
    pieces_ = p;
    ShowPreview(Define::Pieces::empty, false);
    if (p == Define::Pieces::empty) SetLastMove(false);
    if (p != Define::Pieces::empty) HideHeat();
    if (Opieces) Opieces->SetActive(false);
    if (Xpieces) Xpieces->SetActive(false);
    const DataSetting* settings = DataSetting::Instance();
    const Sound sound = settings && settings->GetGameSound() ? Sound::on : Sound::off;
    SetPieceSound(Opieces, sound);
    SetPieceSound(Xpieces, sound);
    if (p == Define::Pieces::O) PopIn(Opieces);
    if (p == Define::Pieces::X) PopIn(Xpieces);
}

void UICell::SetLastMove(bool marked) {
    if (lastMove_) lastMove_->SetActive(marked);
}

bool UICell::IsLastMove() const {
    return lastMove_ && lastMove_->ActiveSelf();
}

void UICell::ShowPreview(Define::Pieces p, bool pressed) {
    if (pieces_ != Define::Pieces::empty) p = Define::Pieces::empty;
    if (p == preview_ && pressed == previewPressed_) return;
    preview_ = p;
    previewPressed_ = pressed;
    // The ground under a preview is shaded as a hovered or pressed control's face is, in the
    // palette of the style drawn.
    if (face_)
        face_->shade = p == Define::Pieces::empty ? eng::Image::Shade::none
                       : pressed                  ? eng::Image::Shade::pressed
                                                  : eng::Image::Shade::hovered;
    if (!previewImage_) return;
    // The preview wears the art of the piece it stands for.
    eng::Node* piece = p == Define::Pieces::O   ? Opieces
                       : p == Define::Pieces::X ? Xpieces
                                                : nullptr;
    const eng::Image* art = piece ? piece->GetComponent<eng::Image>() : nullptr;
    previewImage_->sprite = art ? art->sprite : std::string{};
    previewImage_->GetNode().alpha = pressed ? 0.55f : 0.3f;
    previewImage_->GetNode().SetActive(art != nullptr);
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

void UICell::HideHeat() {
    heat_ = 0.0f;
    if (heatImage_) heatImage_->GetNode().SetActive(false);
}

void UICell::ShowHeat(float heat, const std::string& number) {
    if (!heatImage_) return;
    if (pieces_ != Define::Pieces::empty) {
        HideHeat();
        return;
    }
    heat_ = heat < 0.0f ? 0.0f : heat > 1.0f ? 1.0f : heat;
    heatImage_->GetNode().SetActive(true);
    // Quiet even at its hottest: the number stays the thing to read.
    heatImage_->color.a = static_cast<unsigned char>(24.0f + 116.0f * heat_ + 0.5f);
    if (heatText_) {
        heatText_->text = number;
        // The number scales with the cell, so it reads the same on 3x3 and 9x9.
        const float side = GetNode().LocalRect().h;
        heatText_->fontSize = side * 0.3f < 16.0f ? 16.0f : side * 0.3f;
    }
}

bool UICell::HeatShown() const {
    return heatImage_ && heatImage_->GetNode().ActiveSelf();
}

const std::string& UICell::DebugScoreText() const {
    static const std::string none;
    return uiScoreTxt ? uiScoreTxt->text : none;
}
