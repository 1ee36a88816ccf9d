#pragma once
// Tells the player, for a few seconds, what the desktop could not do for them (the store page
// could not be opened). The texts come from other threads through the scene's notice channel;
// each is shown in a banner at the foot of whatever is on screen, one after another, and logged.
// The banner takes no clicks or keys: nothing beneath stops working while it is up.
#include <deque>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace eng {
class Node;
class PlayerNotices;
class Text;
}  // namespace eng

class UIShortNotice : public eng::Component {
  public:
    // How long one notice stays up, in scene seconds.
    static constexpr double kShownSeconds = 6.0;

    // The banner (shown while a notice is up) and its two lines: the headline and the reason.
    eng::Node* mBanner = nullptr;
    eng::Text* uiHeadline = nullptr;
    eng::Text* uiReason = nullptr;

    // The text shown now, or empty.
    const std::string& Showing() const { return showing_; }
    // A notice has been posted or waits for the banner: the next tick takes it.
    bool NeedsTick() const override;

  protected:
    void OnCreate() override;
    void OnTick() override;

  private:
    void ShowNext();
    eng::Routine HideLater();

    std::shared_ptr<eng::PlayerNotices> source_;
    std::deque<std::string> waiting_;
    std::string showing_;
};
