#pragma once
// Lays a screen out again for the canvas's shape at every layout pass (a resized window, a
// screen shown). A screen's view tree is built once, in the portrait column; the nodes it keeps
// here get that placement back in portrait (moved down with the column in a taller window), and
// its landscape arrangement moves them for a landscape canvas. Any screen or caption is laid out
// the same way: build it in the column, keep it, and place it in `landscape`.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "ui/templates/ScreenShape.h"

namespace eng {
class Node;
}

class ScreenLayout : public eng::Component {
  public:
    // Remembers `node`'s placement as built, its portrait placement.
    void Keep(eng::Node& node);
    // Keeps every direct child of `parent`.
    void KeepChildren(eng::Node& parent);
    // Places the kept nodes for a landscape canvas, after they have their portrait placement
    // back (so what it leaves alone stays as in the column).
    std::function<void(const ScreenShape&)> landscape;
    // Runs after every arrangement, portrait or landscape (what both shapes compute).
    std::function<void(const ScreenShape&)> always;

    // The layout on the screen at the top of `node`'s tree, or null.
    static ScreenLayout* Of(const eng::Node& node);

  protected:
    void OnLayout() override;

  private:
    struct Kept {
        eng::Node* node;
        eng::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    std::vector<Kept> kept_;
};
