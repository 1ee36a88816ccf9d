/*
 * Runs a tree of nodes frame by frame and answers queries over it. Step fixes the order in which
 * layout, input, starts, ticks, routines and drawing see the tree, and frees destroyed nodes only
 * after drawing. Hooks may change the tree, so the walks that call them go over a list collected
 * beforehand and test each component again at its turn. Changes and requests are kept as flags
 * between calls; NeedsFrame combines them with pending input, starts and routines to tell a
 * sleeping loop whether another Step is due.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "engine/Log.h"

namespace eng {
namespace {
// Each thread has its own current scene, so threads that each run a world of their own (the
// simulator's) never meet; the game runs on one.
thread_local Scene* gCurrent = nullptr;
// Shared by all threads, unlike gCurrent, hence atomic. The first scene gets epoch 1.
std::atomic<std::uint64_t> gEpochs = 0;
}  // namespace

// Members initialise in declaration order, so the root node is constructed before the scene's
// later members exist, and its constructor must not use them.
Scene::Scene() : root_(new Node(*this, "<scene>")), epoch_(++gEpochs), previous_(gCurrent) {
    gCurrent = this;
}

// The order matters: coroutine frames go before the nodes are freed, since their locals may refer
// to those nodes, and gCurrent is restored last, so Current() still finds this scene during
// teardown.
Scene::~Scene() {
    root_->MarkChildrenDestroyed();
    routines_.DestroyAll();
    graveyard_.clear();
    root_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

Scene* Scene::Current() {
    return gCurrent;
}

Node& Scene::CreateNode(std::string name) {
    return root_->CreateChild(std::move(name));
}

std::size_t Scene::RootCount() const {
    return root_->ChildCount();
}

Node* Scene::Root(std::size_t index) const {
    return root_->Child(index);
}

Node* Scene::FindRoot(std::string_view name) const {
    return root_->FindChild(name);
}

// "a/2/b" takes the root "a", its child at index 2, then the first descendant "b". Empty segments
// are skipped, so "/a//b/" equals "a/b", and an empty path gives null. The first segment is a name
// even if it is all digits.
Node* Scene::FindPath(std::string_view path) const {
    Node* node = nullptr;
    bool first = true;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        if (first) {
            node = FindRoot(segment);
            first = false;
        } else {
            std::size_t index = 0;
            auto [end, ec] =
                std::from_chars(segment.data(), segment.data() + segment.size(), index);
            // Only a segment consumed entirely is an index: "12" is one, while "2nd" stops after
            // the 2 and is looked up as a name. So is a number too large for size_t.
            const bool numeric = ec == std::errc{} && end == segment.data() + segment.size();
            node = numeric ? node->Child(index) : node->FindDescendant(segment);
        }
        if (!node) return nullptr;
    }
    return node;
}

void Scene::KeepOnReload(Node& node) {
    if (!IsKeptOnReload(node)) kept_.push_back(&node);
}

bool Scene::IsKeptOnReload(const Node& node) const {
    return std::find(kept_.begin(), kept_.end(), &node) != kept_.end();
}

void Scene::Reload() {
    // Collected first, because Destroy detaches nodes and would shift the indices of a direct
    // walk.
    std::vector<Node*> doomed;
    for (std::size_t i = 0; i < root_->ChildCount(); ++i)
        if (!IsKeptOnReload(*root_->Child(i))) doomed.push_back(root_->Child(i));
    for (Node* node : doomed)
        node->Destroy();
}

std::vector<Component*> Scene::AllComponents() const {
    std::vector<Component*> out;
    std::vector<const Node*> stack;
    // Pushed in reverse so the first child is popped first. With roots A and B, A comes off the
    // stack and its children land above B, so A's whole subtree precedes B.
    for (std::size_t i = root_->ChildCount(); i-- > 0;)
        stack.push_back(root_->Child(i));
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (node->IsDestroyed()) continue;
        for (auto& c : node->components_)
            if (!c->IsDestroyed()) out.push_back(c.get());
        for (std::size_t i = node->ChildCount(); i-- > 0;)
            stack.push_back(node->Child(i));
    }
    return out;
}

void Scene::Step(double dt, const std::function<void()>& draw) {
    // Cleared at the start, so requests made during this frame count towards the next one.
    frameRequested_ = false;
    // Read before the dispatcher takes the input. Input that needed this frame leaves changed_
    // set, so NeedsFrame asks for one more frame after it.
    changed_ = InputNeedsFrame();
    appearance_.TakePosted();
    routines_.ClearActivity();
    input_.BeginFrame();
    deltaTime_ = dt;
    time_ += dt;
    ++frame_;
    UpdateLayout();
    if (dispatcher_) dispatcher_(*this);
    RunStarts();
    RunTicks();
    routines_.RunPhase(Routine::WaitKind::seconds, time_);
    // A routine resumed by the seconds phase that now waits for the end of the frame is resumed
    // here, in the same frame.
    routines_.RunPhase(Routine::WaitKind::endOfFrame, time_);
    routines_.Compact();
    // Ticks and routines may have changed the tree since the first pass; if nothing did, this
    // returns at once.
    UpdateLayout();
    if (draw) draw();
    graveyard_.clear();
    input_.EndFrame();
    log::Flush();
}

void Scene::SetCanvasSize(Vec2 size) {
    if (size == canvasSize_) return;
    canvasSize_ = size;
    // Everything laid out from the canvas moves; a sleeping loop draws the new layout.
    NoteChange();
}

void Scene::SetWindowSize(int width, int height) {
    // Clamped to 1 so that a canvas rule dividing by the width or height never meets zero.
    windowWidth_ = std::max(1, width);
    windowHeight_ = std::max(1, height);
    if (canvasRule_) SetCanvasSize(canvasRule_(windowWidth_, windowHeight_));
}

void Scene::ToggleFullscreen() {
    // With a toggle installed, fullscreen_ is left alone here and changes only when SetFullscreen
    // is called.
    if (fullscreenToggle_)
        fullscreenToggle_();
    else
        fullscreen_ = !fullscreen_;
}

void Scene::SetCanvasRule(std::function<Vec2(int width, int height)> rule) {
    canvasRule_ = std::move(rule);
    if (canvasRule_) SetCanvasSize(canvasRule_(windowWidth_, windowHeight_));
}

void Scene::SetWaker(const std::function<void()>& waker) {
    appearance_.SetWaker(waker);
    notices_->SetWaker(waker);
}

void Scene::SetPalette(Palette palette) {
    palette_ = std::move(palette);
    ++paletteGeneration_;
    changed_ = true;
    frameRequested_ = true;
}

void Scene::UpdateLayout() {
    if (!layoutDirty_) return;
    // Cleared before the hooks run, so a layout hook that marks the layout dirty again gets
    // another pass on the next call.
    layoutDirty_ = false;
    for (Component* c : AllComponents())
        if (c->live_) c->OnLayout();
}

void Scene::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    changed_ = true;
    for (Component* c : AllComponents()) {
        // Tested at each component's turn, since an earlier pause or resume hook may have disabled
        // it.
        if (!c->IsActiveAndEnabled()) continue;
        if (paused)
            c->OnAppPause();
        else
            c->OnAppResume();
    }
}

bool Scene::InputNeedsFrame() const {
    if (input_.HasPendingBesidesMoves()) return true;
    // Reached only when nothing but moves can be pending. A lone move needs a frame unless the
    // filter says it would change nothing.
    const std::optional<Vec2> move = input_.PendingMouseMove();
    if (!move) return input_.HasPending();
    return !moveFilter_ || moveFilter_(*move);
}

bool Scene::NeedsFrame() const {
    if (frameRequested_ || changed_ || appearance_.HasPosted() || routines_.HadActivity() ||
        InputNeedsFrame() || !startQueue_.empty() || routines_.WantsNextFrame(time_))
        return true;
    // The walk over the whole tree comes last, after the cheaper tests have failed.
    for (Component* c : AllComponents())
        if (c->live_ && c->started_ && c->NeedsTick()) return true;
    return false;
}

double Scene::NextWakeIn() const {
    return routines_.NextWakeIn(time_);
}

// Only time_ moves; frame_ and deltaTime_ stay as they were. At time 10 with a routine due at 12,
// skipping 2 seconds makes it due, and NeedsFrame then returns true.
void Scene::SkipIdleTime(double seconds) {
    if (seconds <= 0.0 || NeedsFrame()) return;
    time_ += seconds;
}

std::size_t Scene::PendingRoutineCount() const {
    return routines_.PendingCount();
}

void Scene::QueueStart(Component& component) {
    // The flag keeps a component from being queued twice; RunStarts clears it when it takes the
    // component out.
    if (component.startQueued_) return;
    component.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&component));
}

void Scene::QueueFree(std::unique_ptr<Node> node) {
    NoteChange();  // a node gone from a grid leaves a place to close up
    // Kept until the frame ends (or the scene goes), so no walk still at it finds it freed.
    graveyard_.push_back(std::move(node));
}

void Scene::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping lets OnStart queue further components without disturbing this loop. They form
        // the next batch and still start in this frame, before any tick.
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even if the component is not live now, so it can be queued again later.
            c->startQueued_ = false;
            if (c->live_ && !c->started_) {
                // Set before OnStart, so a component queued again from inside its own hook is not
                // started twice.
                c->started_ = true;
                changed_ = true;
                c->OnStart();
            }
        }
    }
}

void Scene::RunTicks() {
    std::vector<Ref<Component>> snapshot;
    for (Component* c : AllComponents())
        if (c->live_ && c->started_) snapshot.emplace_back(c);
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (c && c->live_ && c->started_) c->OnTick();
    }
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    // A refused routine is still owned by the parameter, whose destructor frees the coroutine
    // without its body ever having run. The caller gets id 0.
    if (!routine.Valid() || !owner.IsActiveAndEnabled()) return {};
    return routines_.Start(owner, std::move(routine), time_);
}

void Scene::StopRoutine(RoutineId id) {
    routines_.Stop(id);
}

void Scene::StopRoutinesOf(const Component& owner) {
    routines_.StopAllOf(owner);
}

}  // namespace eng
