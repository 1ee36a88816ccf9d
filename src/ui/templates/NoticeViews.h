#pragma once
// The notices' views. The save notice: a banner along the foot of a screen, hidden until there
// is something to tell, dismissed by pressing it. The short notice: a banner at the foot of every
// screen, up for a few seconds, taking no input.
namespace eng {
class Node;
class Scene;
}  // namespace eng
class UISaveNotice;
class UIShortNotice;

class NoticeViews {
  public:
    // "SaveNotice" on `screen`, with the banner "Dismiss" (a button) holding the lines
    // "Headline" and "Reason" and the hint "Hint".
    static UISaveNotice& BuildSaveNotice(eng::Node& screen);
    // "UIShortNotice", a top-level node over the screens, with the banner "Banner" holding the
    // lines "Headline" and "Reason".
    static UIShortNotice& BuildShortNotice(eng::Scene& scene);
};
