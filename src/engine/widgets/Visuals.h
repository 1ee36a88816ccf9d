#pragma once
// Drawable components: text labels, images (SVG art rendered at the size drawn, or a plain
// rounded rectangle), and the grid layout that places its children in rows.
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace eng {

class Scene;

class Text : public Component {
  public:
    enum class Align { left, center, right };
    std::string text;
    float fontSize = 36.0f;  // canvas units
    Color color{40, 44, 52, 255};
    bool bold = false;
    Align align = Align::center;
    // Drawn fainter while the control it belongs to (the nearest one on its node or above) is
    // switched off (`interactable` false), as a locked entry of a list.
    bool followsControl = false;
};

class Image : public Component {
  public:
    // Asset path relative to the assets folder ("art/o.svg"); empty draws a filled rectangle.
    std::string sprite;
    Color color{255, 255, 255, 255};
    float cornerRadius = 0.0f;  // for the filled rectangle
    // 0 fills the rectangle; more draws only its outline, this thick (canvas units, inside it).
    float outline = 0.0f;
    // Whether the image blocks the pointer from controls beneath it.
    bool raycastTarget = false;
    // A plain rectangle drawn over the whole window, the bars beside the canvas included, in its
    // place in the drawing order, whatever its own rect: a modal dialog's dim darkens everything,
    // also while the dialog's opening animation scales it.
    bool coversWindow = false;
    // The face of a control: drawn a shade darker while the control it belongs to (the nearest
    // one on its node or above) is hovered, darker still while pressed, and fainter while that
    // control is switched off (`interactable` false).
    bool followsControl = false;
};

// Lays its node's children out left to right, top to bottom, `columns` per row, from the node's
// top-left corner, each child sized `cellSize`. Runs whenever the children or the size change.
class GridLayout : public Component {
  public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int columns = 3;
    // Places the children now (the scene's layout pass does it whenever the tree changed; after
    // changing the settings above alone, call Scene::MarkLayoutDirty).
    void Layout();

  protected:
    void OnLayout() override { Layout(); }
};

}  // namespace eng
