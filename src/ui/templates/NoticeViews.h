#pragma once
// The save notice's view: a banner along the foot of a screen, hidden until there is something
// to tell, dismissed by pressing it.
namespace eng {
class Node;
}
class UISaveNotice;

class NoticeViews {
  public:
    // "SaveNotice" on `screen`, with the banner "Dismiss" (a button) holding the lines
    // "Headline" and "Reason" and the hint "Hint".
    static UISaveNotice& BuildSaveNotice(eng::Node& screen);
};
