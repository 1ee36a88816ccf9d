#include "engine/widgets/GridLayout.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

void GridLayout::Layout() {
    if (IsDestroyed()) return;
    Node& node = GetNode();
    const int perRow = columns > 0 ? columns : 1;
    int shown = 0;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        shown += node.Child(i)->ActiveSelf() ? 1 : 0;
    const int perColumn = std::max(1, (shown + perRow - 1) / perRow);
    int slot = 0;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        // Hidden children take no place, so the visible ones stay packed.
        if (!child.ActiveSelf()) continue;
        const int column = columnMajor ? slot / perColumn : slot % perRow;
        const int row = columnMajor ? slot % perColumn : slot / perRow;
        ++slot;
        // Anchored at the parent's top-left corner, pivot in the middle: the anchored position
        // is the cell's centre in coordinates from that corner, x right and y up.
        child.SetAnchors({0.0f, 1.0f});
        child.pivot = {0.5f, 0.5f};
        child.sizeDelta = cellSize;
        child.anchoredPosition = {column * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                                  -(row * (cellSize.y + spacing.y) + cellSize.y * 0.5f)};
    }
}

}  // namespace eng
