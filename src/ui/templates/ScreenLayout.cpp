/*
 * Puts each kept node back to its recorded placement at every layout pass, then lets the callbacks
 * adjust it. Starting from the record keeps shifts from adding up over repeated passes.
 */
#include "ui/templates/ScreenLayout.h"

#include "engine/Node.h"
#include "engine/Scene.h"

void ScreenLayout::Keep(eng::Node& node) {
    // Holds the node's bare address, so a kept node must outlive the layout passes.
    kept_.push_back(
        {&node, node.anchorMin, node.anchorMax, node.pivot, node.anchoredPosition, node.sizeDelta});
}

// Takes the children present now; one added later is not kept.
void ScreenLayout::KeepChildren(eng::Node& parent) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        Keep(*parent.Child(i));
}

ScreenLayout* ScreenLayout::Of(const eng::Node& node) {
    const eng::Node* top = &node;
    while (top->Parent())
        top = top->Parent();
    return top->GetComponent<ScreenLayout>();
}

void ScreenLayout::OnLayout() {
    const ScreenShape shape = ScreenShape::Of(GetScene().CanvasSize());
    for (const Kept& k : kept_) {
        eng::Node& node = *k.node;
        node.anchorMin = k.anchorMin;
        node.anchorMax = k.anchorMax;
        node.pivot = k.pivot;
        node.sizeDelta = k.sizeDelta;
        // In a 720 x 1480 canvas shape.top is 100, so a top-anchored node kept at y -80 lands at
        // -180.
        node.anchoredPosition = k.anchoredPosition;
        // Placed from the top edge: it moves down with the column in a taller canvas.
        if (k.anchorMin.y == 1.0f && k.anchorMax.y == 1.0f) node.anchoredPosition.y -= shape.top;
    }
    if (shape.landscape && landscape) landscape(shape);
    if (always) always(shape);
}
