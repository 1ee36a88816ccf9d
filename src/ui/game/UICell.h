#pragma once
// One cell of the board view: shows nothing, an O or an X (each piece plays its placing sound
// when shown, if the player has sound on), reports clicks on an empty cell to its owner, and
// carries a small label for the computer's evaluation of the cell.
#include <string>

#include "core/Callback.h"
#include "engine/Component.h"
#include "rules/Define.h"

namespace eng {
class Button;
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
    };

    explicit UICell(const Parts& parts);

    // Makes a cell view from "Prefabs/UICell" under `parent`, showing no piece, named `index`,
    // reporting clicks to `cb`. Null when the template is not registered.
    static UICell* Create(eng::Node& parent, int index, Callback<UICell&> cb);

    // Shows `p` (empty hides both pieces); the piece's sound follows the sound setting now.
    void SetPiece(Define::Pieces p);
    // The button's handler: an empty cell reports itself; an occupied one ignores the click.
    void OnCellClick();
    // Destroys the cell's view node, and the cell with it.
    void DestroyItself();
    void SetDebugScoreText(const std::string& text);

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
    static void ShowPiece(eng::Node* piece, bool show, bool sound);

    Callback<UICell&> callback;
    Define::Pieces pieces_ = Define::Pieces::empty;
    int cellIndex_ = -1;
};
