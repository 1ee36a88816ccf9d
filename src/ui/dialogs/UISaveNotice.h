#pragma once
// Tells the player, in the window, when progress is not being saved (the preference store's
// notices: an unusable or read-only data dir, a full disk, a saved record set aside). Each
// notice is shown once, in a banner the player dismisses by pressing it; the next one, if any,
// follows. A notice that no longer holds (saving works again) is taken down, or never shown.
// What is shown is also logged.
#include <cstddef>
#include <string>

#include "engine/Component.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

class UISaveNotice : public eng::Component {
  public:
    // The banner (shown while a notice is up) and its two lines: the headline and the reason.
    eng::Node* mBanner = nullptr;
    eng::Text* uiHeadline = nullptr;
    eng::Text* uiReason = nullptr;

    // Hides the banner; a notice not yet shown follows in the next frame.
    void Dismiss();
    // How many notices have been shown so far.
    std::size_t Shown() const { return shown_; }
    // A notice waits to be shown: the next tick shows it.
    bool NeedsTick() const override;

    // The two lines of a notice: the text up to ": " and the rest with a capital first letter
    // ("Progress is not being saved", "The disk is full"); a text without ": " is one line.
    static void SplitNotice(const std::string& notice, std::string& headline, std::string& reason);

  protected:
    void OnStart() override;
    void OnTick() override;

  private:
    void HideWithdrawn();
    void ShowNext();

    std::size_t shown_ = 0;
};
