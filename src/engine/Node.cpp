/*
 * Keeps a tree of nodes, switches their components on and off, and computes their rects and
 * scales. Each node owns its children and points back at its parent; top-level nodes hang under
 * the scene's hidden root, which layout and the upward walks treat as no parent. Attaching a
 * component, moving a node or changing its active flag ends in UpdateComponentLive, which runs the
 * enable and disable hooks. Destroying runs the hooks down the subtree first, then unlinks the
 * node and hands its memory to the scene. Hooks may change the tree, so loops that run them hold
 * no iterators across a call.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

namespace eng {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

std::string Node::ToString() const {
    return name_ + " (Node)";
}

Node* Node::Parent() const {
    if (!parent_ || parent_ == &scene_->HiddenRoot()) return nullptr;
    return parent_;
}

Node* Node::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

Node& Node::CreateChild(std::string name) {
    children_.push_back(std::unique_ptr<Node>(new Node(*scene_, std::move(name))));
    Node& child = *children_.back();
    child.parent_ = this;
    scene_->NoteChange();
    return child;
}

bool Node::SetParent(Node* parent, int index) {
    Node* target = parent ? parent : &scene_->HiddenRoot();
    // A node being destroyed goes with its subtree; none escapes or joins one that is going.
    if (Dying() || !parent_ || target->Dying()) return false;
    // Starts at the target itself, so a node can go neither under itself nor under a descendant,
    // which would make a cycle of owners cut off from the root.
    for (Node* n = target; n; n = n->parent_)
        if (n == this) return false;
    auto& from = parent_->children_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    auto& to = target->children_;
    // The index counts in the list after removal, which matters when the parent stays the same:
    // moving A of A, B, C to index 2 leaves B, C and then gives B, C, A.
    auto pos = (index < 0 || std::size_t(index) > to.size()) ? to.end() : to.begin() + index;
    to.insert(pos, std::move(self));
    parent_ = target;
    scene_->NoteChange();
    RefreshLive();
    return true;
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node* Node::FindDescendant(std::string_view name) const {
    for (auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

bool Node::ActiveInHierarchy() const {
    if (IsDestroyed()) return false;
    const Node* hidden = &scene_->HiddenRoot();
    for (const Node* n = this; n && n != hidden; n = n->parent_)
        if (!n->active_) return false;
    // A node with no parent, such as one already unlinked, counts as inactive whatever its own
    // flag says.
    return parent_ != nullptr;
}

bool Node::AcceptsInputInHierarchy() const {
    for (const Node* n = this; n; n = n->Parent())
        if (!n->acceptsInput) return false;
    return true;
}

// Opacities multiply: 0.5 under a parent of 0.5 gives 0.25.
float Node::AlphaInHierarchy() const {
    float a = 1.0f;
    for (const Node* n = this; n; n = n->Parent())
        a *= n->alpha;
    return a;
}

void Node::SetActive(bool active) {
    if (active_ == active || IsDestroyed()) return;
    active_ = active;
    scene_->NoteChange();
    RefreshLive();
}

void Node::RefreshLive() {
    // Activeness is read afresh for every component, since a hook may change the tree. Components
    // are only ever added, at the end, so they go by index; the children go over a snapshot,
    // skipping one destroyed or moved away meanwhile (its move brought it in line), while one
    // made or moved here meanwhile was brought in line as it came.
    for (std::size_t i = 0; i < components_.size(); ++i)
        UpdateComponentLive(*components_[i], ActiveInHierarchy());
    if (children_.empty()) return;
    std::vector<Ref<Node>> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& child : children_)
        snapshot.emplace_back(child.get());
    for (const Ref<Node>& ref : snapshot)
        if (Node* child = ref.Get(); child && child->parent_ == this) child->RefreshLive();
}

void Node::UpdateComponentLive(Component& c, bool nodeActive) {
    const bool live = nodeActive && c.enabled_ && !c.IsDestroyed();
    if (live == c.live_) return;
    // Stored before the hooks run, so a nested call from inside a hook sees the new state and
    // doesn't run the same hook again.
    c.live_ = live;
    Scene& scene = c.GetScene();
    scene.NoteChange();
    if (live) {
        c.OnEnable();
        // OnEnable may have switched the component off again, so live_ is read afresh before a
        // start is queued.
        if (!c.started_ && c.live_) scene.QueueStart(c);
    } else {
        scene.StopRoutinesOf(c);
        c.OnDisable();
    }
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.node_ = this;
    // The node owns the component before OnCreate runs, so the hook can already find it there. The
    // reference stays good if the vector grows, since only the pointers move.
    components_.push_back(std::move(component));
    c.OnCreate();
    if (!c.IsDestroyed()) UpdateComponentLive(c, ActiveInHierarchy());
}

void Node::MarkDestroyed() {
    if (Dying()) return;
    // Set before any hook runs, so a hook that destroys this node again returns at once and
    // SetParent refuses it. References to the node still answer until life_ is marked at the end.
    dying_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.IsDestroyed()) continue;
        // A live component gets OnDisable before OnDestroy, and counts as destroyed only after
        // both.
        UpdateComponentLive(c, false);
        c.OnDestroy();
        c.life_.MarkDestroyed();
    }
    MarkChildrenDestroyed();
    life_.MarkDestroyed();
}

void Node::MarkChildrenDestroyed() {
    // Each time the first child not yet gone, in the list as it is now: a hook may destroy,
    // move out or make children meanwhile, and each child still here goes exactly once.
    for (;;) {
        auto next = std::find_if(children_.begin(), children_.end(),
                                 [](const auto& child) { return !child->Dying(); });
        if (next == children_.end()) return;
        (*next)->MarkDestroyed();
    }
}

void Node::Destroy() {
    // The hidden root has no parent, so it can't be destroyed this way.
    if (Dying() || !parent_) return;
    MarkDestroyed();
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    // Ownership passes to the scene instead of ending here, because a hook or method of this very
    // node may still be on the call stack.
    scene_->QueueFree(std::move(self));
}

void Node::SetSize(Vec2 size) {
    Rect parent = parent_ && parent_ != &scene_->HiddenRoot()
                      ? parent_->LocalRect()
                      : Rect{0, 0, scene_->CanvasSize().x, scene_->CanvasSize().y};
    // The inverse of LocalRect's size: in a parent 800 wide, anchors 0.25 to 0.75 span 400, so a
    // width of 500 stores a sizeDelta of 100.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.w,
                 size.y - (anchorMax.y - anchorMin.y) * parent.h};
}

Rect Node::LocalRect() const {
    Rect parent = parent_ && parent_ != &scene_->HiddenRoot()
                      ? parent_->LocalRect()
                      : Rect{0, 0, scene_->CanvasSize().x, scene_->CanvasSize().y};
    const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // With a parent 800 wide at 0, both anchors and the pivot at 0.5, a position of 10 and a width
    // of 100, the pivot lands at 410 and the left edge at 360.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Node::Transform Node::WorldTransform() const {
    Transform parent;
    if (parent_ && parent_ != &scene_->HiddenRoot()) parent = parent_->WorldTransform();
    if (localScale.x == 1.0f && localScale.y == 1.0f) return parent;
    const Rect r = LocalRect();
    const float qx = r.x + pivot.x * r.w, qy = r.y + pivot.y * r.h;
    Transform t;
    t.scaleX = parent.scaleX * localScale.x;
    t.scaleY = parent.scaleY * localScale.y;
    // Keeps the pivot fixed while scaling: with no parent scale, a pivot at 100 and scale 2 give
    // offset -100, and 100 maps to -100 + 200 = 100.
    t.offsetX = parent.offsetX + parent.scaleX * qx * (1.0f - localScale.x);
    t.offsetY = parent.offsetY + parent.scaleY * qy * (1.0f - localScale.y);
    return t;
}

Rect Node::WorldRect() const {
    const Rect r = LocalRect();
    const Transform t = WorldTransform();
    Vec2 a = t.Apply({r.x, r.y}), b = t.Apply({r.x + r.w, r.y + r.h});
    // A negative scale swaps the corners, so the smaller one becomes the origin and the size stays
    // positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace eng
