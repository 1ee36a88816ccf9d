#pragma once
// Base of every screen: showing and closing with an optional animation, a callback when each has
// finished, the link to the dialog that led here, and the back key.
//
// A dialog opened while the player is using the keyboard puts the focus on its first control,
// so the next Enter acts on this dialog and the ring shows where the keyboard is.
//
// While a close is animating, the dialog's controls take no clicks (its node refuses input
// until the close finishes or the dialog is shown again): a double click on a
// closing dialog would otherwise close it twice and run its continuation twice.
#include <vector>

#include "core/Callback.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace eng {
class TweenPlayer;
class AudioSource;
class Control;
}  // namespace eng

class UIDialog : public eng::Component {
  public:
    // The dialog's animation, played forward to show and in reverse to hide; may be empty.
    eng::TweenPlayer* aniDialog = nullptr;

    // Makes `last` the previous dialog, runs Init, activates the dialog and, when the animation
    // has played (or at the end of this frame), runs OnShow.
    void Show(bool playAni, UIDialog* last, Callback<> callback);
    // Closes the dialog: with the animation when asked and available, otherwise at once.
    // `showlast` shows the previous dialog again when the close finishes.
    void Close(bool playAni, bool showlast, Callback<> callback);
    // The back key's action; the base closes with animation and shows the previous dialog.
    virtual void OnClose();

    UIDialog* LastDialog() const { return uiLastDialog; }
    // True from an animated Close until the close finishes (or the dialog is shown again).
    bool IsClosing() const { return closing_; }

  protected:
    std::vector<eng::AudioSource*> audioSources;
    UIDialog* uiLastDialog = nullptr;
    bool uiShowLast = false;
    Callback<> cbDialogShow;
    Callback<> cbDialogClose;

    // Runs at creation and at every Show.
    virtual void Init();
    // Runs when showing has finished; the base calls the show callback.
    virtual void OnShow();
    // Finishes a close: the close callback, the previous dialog when asked, then deactivation.
    virtual void DoClose();
    // The control that takes the keyboard focus when the dialog has opened and the player was
    // using the keyboard: the base picks the first one Tab would reach in the dialog.
    virtual eng::Control* FirstFocus();

    void OnCreate() override { Init(); }
    // Back key: OnClose.
    void OnTick() override;

  private:
    eng::Routine ShowRoutine(bool playAni);
    eng::Routine HideRoutine();
    void SetClosing(bool closing);
    // After the show: the keyboard focus moves to FirstFocus when the keyboard was last used.
    void FocusOnOpen();

    bool init = false;
    bool closing_ = false;
};
