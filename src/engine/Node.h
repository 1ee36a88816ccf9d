#pragma once
// A node of the scene tree: a name, ordered children, components, an active flag and a rect.
//
// Rect layout: the node's anchors pick a box inside the parent's rect (fractions 0..1); its size
// adds `sizeDelta` to that box; `anchoredPosition` moves its pivot from the anchors' reference
// point. Canvas units, y upward. Scale applies about the pivot to the node and its subtree.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Scene;

class Node {
  public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "name (Node)": how logs print a node.
    std::string ToString() const;

    Scene& GetScene() const { return *scene_; }
    // The parent node; null for a top-level node.
    Node* Parent() const;
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const;
    // Index among the parent's children.
    std::size_t SiblingIndex() const;
    // Makes a new child node at the end of the children, active.
    Node& CreateChild(std::string name);
    // Moves this node under `parent` (null: top level) at `index` (-1: last). Refused for a node
    // destroyed or being destroyed, for such a parent, and for one inside this node's subtree.
    bool SetParent(Node* parent, int index = -1);
    // First direct child of that name, or null.
    Node* FindChild(std::string_view name) const;
    // First node of that name in the subtree below this node, depth first in child order.
    Node* FindDescendant(std::string_view name) const;

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Detaches the node at once (its components are disabled and destroyed now); the memory is
    // freed at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return life_.IsDestroyed(); }
    Lifetime& Life() { return life_; }

    // Components. AddComponent runs the component's OnCreate before it returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // this node first, then the subtree depth first
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Rect.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 localScale{1.0f, 1.0f};
    // True when localScale fits the subtree to its place (a board scaled into a resized window's
    // square) rather than animating it: its art and texts are rasterised at the scaled size, as
    // sharp as if laid out there.
    bool scaleIsFit = false;
    float rotation = 0.0f;  // degrees, counter-clockwise about the pivot
    float alpha = 1.0f;     // opacity, multiplied down the subtree
    // False makes every control in the subtree ignore the pointer and keyboard (a control's own
    // `interactable` says the same of that control alone).
    bool acceptsInput = true;
    // True when this node and every ancestor accept input.
    bool AcceptsInputInHierarchy() const;
    float AlphaInHierarchy() const;

    // Anchors all at `anchor`, so sizeDelta is the size.
    void SetAnchors(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Anchors spanning the parent, so the node fills it (plus sizeDelta).
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // Sets the size while keeping the anchors: sizeDelta becomes what the box needs.
    void SetSize(Vec2 size);
    // The node's rect in unscaled canvas space.
    Rect LocalRect() const;
    // The rect as drawn on the canvas, with every scale of the node and its ancestors applied.
    Rect WorldRect() const;
    // The scale and offset mapping unscaled canvas space of this node's subtree onto the canvas.
    struct Transform {
        float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
        Vec2 Apply(Vec2 p) const { return {offsetX + scaleX * p.x, offsetY + scaleY * p.y}; }
    };
    Transform WorldTransform() const;

  private:
    friend class Scene;
    friend class Component;
    Node(Scene& scene, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    // Brings every component of the subtree in line with its node's activeness.
    void RefreshLive();
    static void UpdateComponentLive(Component& component, bool nodeActive);
    void MarkDestroyed();
    void MarkChildrenDestroyed();
    // Destroyed, or having its hooks run on the way there.
    bool Dying() const { return dying_ || IsDestroyed(); }

    Scene* scene_;
    Node* parent_ = nullptr;  // the scene's hidden root for top-level nodes
    std::string name_;
    bool active_ = true;
    bool dying_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime life_;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    AttachComponent(std::move(owned));
    return component;
}

template <class T>
T* Node::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Node::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace eng
