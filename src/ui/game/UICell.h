#pragma once
// One cell of the board view: shows nothing, an O or an X (each piece plays its placing sound
// when shown, if the player has sound on, and pops in with its own animation), reports clicks on
// an empty cell to its owner, and carries a small label for the computer's evaluation of the
// cell. Its owner can mark it as the last move played, have it preview the piece that a press
// would place, and have it draw the computer's evaluation as a heat tint with the number.
#include <string>

#include "core/Callback.h"
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "rules/Define.h"

namespace eng {
class Button;
class Image;
class Node;
class Text;
}  // namespace eng

class UICell : public eng::Component {
  public:
    // The parts of the cell's view template that the cell works with.
    struct Parts {
        eng::Button* clickBtn = nullptr;
        eng::Node* oPieces = nullptr;
        eng::Node* xPieces = nullptr;
        eng::Text* scoreTxt = nullptr;
        eng::Image* face = nullptr;     // the cell's ground, shaded under a preview
        eng::Node* lastMove = nullptr;  // the mark of the last move played
        eng::Image* preview = nullptr;  // a faint piece: what a press would place
        eng::Image* heat = nullptr;     // the tint of the computer's evaluation
        eng::Text* heatTxt = nullptr;   // the evaluation's number over the tint
    };

    explicit UICell(const Parts& parts);

    // Makes a cell view from "Prefabs/UICell" under `parent`, showing no piece, named `index`,
    // reporting clicks to `cb`. Null when the template is not registered.
    static UICell* Create(eng::Node& parent, int index, Callback<UICell&> cb);

    // Shows `p` (empty hides both pieces and the last-move mark); the piece's sound follows the
    // sound setting now, and a piece shown pops in.
    void SetPiece(Define::Pieces p);
    // Marks the cell as holding the last move played, or takes the mark away.
    void SetLastMove(bool marked);
    bool IsLastMove() const;
    // Shows a faint `p` on the empty cell, darker while `pressed`; empty takes it away.
    void ShowPreview(Define::Pieces p, bool pressed);
    Define::Pieces PreviewPiece() const { return preview_; }
    // The button's handler: an empty cell reports itself; an occupied one ignores the click.
    void OnCellClick();
    // Destroys the cell's view node, and the cell with it.
    void DestroyItself();
    void SetDebugScoreText(const std::string& text);
    // Draws the evaluation `number` on the empty cell over a warm tint as strong as `heat`
    // (0 to 1); a taken cell shows none. The debug score label is left as it is.
    void ShowHeat(float heat, const std::string& number);
    // Takes the tint and its number away.
    void HideHeat();
    bool HeatShown() const;
    // The strength of the tint drawn (0 when none is shown).
    float Heat() const { return HeatShown() ? heat_ : 0.0f; }

    Define::Pieces pieces() const { return pieces_; }
    int cellIndex() const { return cellIndex_; }
    const std::string& DebugScoreText() const;

    eng::Button* mClickBtn = nullptr;
    eng::Node* Opieces = nullptr;
    eng::Node* Xpieces = nullptr;
    eng::Text* uiScoreTxt = nullptr;

  protected:
    // Subscribes to the button's click.
    void OnCreate() override;

  private:
    // Whether a piece shown plays its placing sound.
    enum class Sound { off, on };
    static void SetPieceSound(eng::Node* piece, Sound sound);
    // Shows `piece`, popping in from small.
    static void PopIn(eng::Node* piece);

    eng::Image* face_ = nullptr;
    eng::Node* lastMove_ = nullptr;
    eng::Image* previewImage_ = nullptr;
    eng::Image* heatImage_ = nullptr;
    eng::Text* heatText_ = nullptr;
    float heat_ = 0.0f;
    Callback<UICell&> callback;
    Define::Pieces pieces_ = Define::Pieces::empty;
    Define::Pieces preview_ = Define::Pieces::empty;
    bool previewPressed_ = false;
    int cellIndex_ = -1;
};
