#pragma once
// The help: how to play, how levels open, what the practice helpers do, every key, and what the
// game is. F1 or a Help control opens it over whatever is on screen. It is not one of the game's
// screens: while it is open it takes every key and click, so nothing beneath sees them (Escape
// or F1 closes the help and only the help), and the screens and the round beneath go on with
// their own timing, untouched. Closing it leaves the player exactly where they were.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"

namespace eng {
class Control;
class Node;
}  // namespace eng

class UIHelp : public eng::Component {
  public:
    // The layer shown while open (a dim over everything and the card on it); may be missing.
    eng::Node* uiLayer = nullptr;
    // The card's close control, where the keyboard focus goes while the help is open.
    eng::Control* uiClose = nullptr;

    void Open();
    void Close();
    bool IsOpen() const;
    // The help of the scene, or null.
    static UIHelp* Of(const eng::Node& anyNode);

  protected:
    // Takes the keys: F1 opens the help; while it is open every key stays with it.
    void OnCreate() override;

  private:
    bool TakeKey(eng::Key key);

    eng::Ref<eng::Control> focusBefore_;
    bool ringBefore_ = false;
};
