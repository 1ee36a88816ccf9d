#pragma once
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace eng {

// Lays its node's children out left to right, top to bottom, `columns` per row (or column by
// column, see columnMajor), from the node's
// top-left corner, each child sized `cellSize`. Runs whenever the children or the size change.
class GridLayout : public Component {
  public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int columns = 3;
    // Fills each column top to bottom before the next (as many rows as `columns` columns need),
    // instead of each row left to right.
    bool columnMajor = false;
    // Places the children now (the scene's layout pass does it whenever the tree changed; after
    // changing the settings above alone, call Scene::MarkLayoutDirty).
    void Layout();

  protected:
    void OnLayout() override { Layout(); }
};

}  // namespace eng
