#pragma once
// The scene: the node tree, the frame loop (with its routines, see RoutineScheduler) and the
// scene queries.
//
// One frame (Step), in this order:
//   0. an appearance change posted since the last frame is made current (its listeners run);
//   1. input of the frame is taken and control events are delivered (the event dispatcher);
//   2. pending starts run;
//   3. frame ticks run in tree order;
//   4. routines whose WaitSeconds has ended resume;
//   5. routines waiting for the end of the frame resume;
//   6. the frame is drawn (the backend's draw callback);
//   7. destroyed nodes are freed; the log is flushed.
// Ticks walk a snapshot taken when the phase begins: a node created during a tick is ticked from
// the next frame on, and one destroyed during a tick is not ticked again.
//
// Tree changes inside walks. A hook may destroy, move or make any node, itself included, while
// a walk over the tree calls it; the change takes effect at once (a destroyed node is detached
// and its components disabled and destroyed there and then, its memory freed when the frame
// ends), and every walk that calls hooks stays right around it:
//   - activation and deactivation (SetActive, SetParent) go over a snapshot of each node's
//     children and skip a child destroyed or moved away meanwhile; a node moved or made during
//     the walk was brought in line with its new place as it got there;
//   - destruction goes over the children as they are, each time to the first not yet
//     destroyed, so every child still there goes exactly once, one made meanwhile included; a
//     node being destroyed can be neither moved nor given a new place under it;
//   - ticks, the layout pass (OnLayout) and the application's pause go over the components
//     as they were when the walk began and skip one no longer active and enabled;
//   - drawing (DrawList) and hit testing (EventSystem) call no hooks and change nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Appearance.h"
#include "engine/EngineDefaults.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Palette.h"
#include "engine/PlayerNotices.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"

namespace eng {

class Scene {
  public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every node (their OnDestroy hooks run), as at application end.
    ~Scene();

    // The scene of the running game: the most recently made one still alive on the calling
    // thread.
    static Scene* Current();
    // Counts scenes made in this process, on every thread; a new scene is a new run of the
    // application.
    std::uint64_t Epoch() const { return epoch_; }

    // Makes a new top-level node, active.
    Node& CreateNode(std::string name);
    std::size_t RootCount() const;
    Node* Root(std::size_t index) const;
    Node* FindRoot(std::string_view name) const;
    // Resolves a '/'-separated path: the first segment names a top-level node; each further name
    // finds the first node of that name below (depth first); a number picks a child by index.
    Node* FindPath(std::string_view path) const;

    // Marks a top-level node to survive Reload.
    void KeepOnReload(Node& node);
    bool IsKeptOnReload(const Node& node) const;
    // Destroys every top-level node that is not kept.
    void Reload();

    // Scene queries over live (not destroyed) components, active or not.
    template <class T>
    T* FindComponent() const;
    template <class T>
    int CountComponents() const;
    // Every live component in tree order (depth first, components in attach order).
    std::vector<Component*> AllComponents() const;

    Input& GetInput() { return input_; }
    double Time() const { return time_; }
    double DeltaTime() const { return deltaTime_; }
    std::uint64_t FrameCount() const { return frame_; }

    // Runs one frame of `dt` seconds. `draw` is called in the draw phase.
    void Step(double dt, const std::function<void()>& draw = {});
    // Delivers the application's pause or resume to every active component.
    void SetPaused(bool paused);

    // Called in phase 1 of every frame to hand input to controls.
    void SetEventDispatcher(std::function<void(Scene&)> dispatcher) {
        dispatcher_ = std::move(dispatcher);
    }
    // Tells whether a mouse move to a canvas point would change anything (the hovered control,
    // a held press); the event dispatcher installs it. A move that would not needs no frame of
    // its own: it is delivered with the next frame that runs. Without a filter every move does.
    void SetMouseMoveFilter(std::function<bool(Vec2)> filter) { moveFilter_ = std::move(filter); }
    // The reference canvas that top-level nodes are laid out in.
    void SetCanvasSize(Vec2 size);
    Vec2 CanvasSize() const { return canvasSize_; }
    // The window's drawing area in pixels (the headless default: the default canvas, one pixel
    // a unit). With a canvas rule the canvas follows it at once and the layout is done again.
    void SetWindowSize(int width, int height);
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }
    // Whether the window covers the whole screen, as the backend tells it (headless: as the
    // full-screen shortcut left it).
    void SetFullscreen(bool on) { fullscreen_ = on; }
    bool Fullscreen() const { return fullscreen_; }
    // How the window goes to full screen and back; the backend installs it. Empty (headless):
    // the state alone flips, and the window keeps its size.
    void SetFullscreenToggle(std::function<void()> toggle) {
        fullscreenToggle_ = std::move(toggle);
    }
    // The window's full-screen shortcut (F11, Alt+Return). It is no key: no screen sees it.
    void ToggleFullscreen();
    // How the canvas follows the window: the canvas, in units, for a window of that many pixels.
    // Without a rule the canvas keeps its size and is letterboxed into the window.
    void SetCanvasRule(std::function<Vec2(int width, int height)> rule);
    // Texts are drawn at least this many pixels high, however small the window (0: no floor).
    void SetMinTextPixels(float pixels) { minTextPixels_ = pixels; }
    float MinTextPixels() const { return minTextPixels_; }
    // The colour of the window's area outside the canvas (drawn through the palette).
    void SetLetterboxColor(Color color) { letterbox_ = color; }
    Color LetterboxColor() const { return palette_.Resolve(letterbox_); }
    // The colour of the canvas where nothing is drawn (drawn through the palette).
    void SetBackgroundColor(Color color) { background_ = color; }
    Color BackgroundColor() const { return palette_.Resolve(background_); }

    // The desktop's appearance settings, as the backend feeds them.
    Appearance& GetAppearance() { return appearance_; }
    const Appearance& GetAppearance() const { return appearance_; }
    // Texts for the player posted from other threads; shared, so a poster may outlive the scene.
    const std::shared_ptr<PlayerNotices>& Notices() const { return notices_; }
    // What wakes a sleeping frame loop when another thread hands the scene something (an
    // appearance change, a notice); safe from any thread. Empty: nothing to wake.
    void SetWaker(const std::function<void()>& waker);
    // The palette everything is drawn through. A new one repaints the whole frame.
    void SetPalette(Palette palette);
    const Palette& GetPalette() const { return palette_; }
    // Counts palette changes; a painter that saw another count draws everything anew.
    std::uint64_t PaletteGeneration() const { return paletteGeneration_; }

    // When a loop that sleeps may do so. The game relies on the semantics of a loop that runs
    // every frame; a sleeping loop keeps them by running the next frame whenever one could act:
    //   - after a frame in which something changed that a tick may act on: a routine started,
    //     resumed or ended, a start ran, input was delivered, the application paused or resumed,
    //     a node or component was activated, deactivated, enabled, disabled, created, moved or
    //     destroyed (NoteChange), or RequestFrame was called (a running animation asks for
    //     every frame);
    //   - while input or starts are pending (mouse moves only when they would change something,
    //     SetMouseMoveFilter), or a routine waits for the end of a frame;
    //   - while a component says its next tick would act on a state of its own
    //     (Component::NeedsTick), such as a turn the game screen has still to play;
    //   - when the earliest WaitSeconds routine is due (NextWakeIn tells when; the loop sleeps
    //     until then and moves scene time over the frames that would have done nothing with
    //     SkipIdleTime).
    // Otherwise no tick, routine or animation could act before the next input, and the loop
    // sleeps. The headless loop steps every frame and needs none of this.
    bool NeedsFrame() const;
    // Runs the layout pass now if the tree changed since the last one (the frame runs it before
    // input and before drawing; code that reads rects between frames calls this first).
    void UpdateLayout();
    // Makes the next layout pass run (a layout's own settings changed).
    void MarkLayoutDirty() { layoutDirty_ = true; }
    // Asks for another frame (an animation is running); cleared when a frame begins.
    void RequestFrame() { frameRequested_ = true; }
    // Scene seconds until the earliest WaitSeconds routine is due (0 when one is due now), or a
    // negative value when none is waiting.
    double NextWakeIn() const;
    // Moves scene time on by `seconds` without running a frame: the frames an always-running
    // loop would have run while nothing could act. Ignored while a frame is needed.
    void SkipIdleTime(double seconds);
    std::size_t PendingRoutineCount() const;

    // Routine scheduling; components call these through their own StartRoutine.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);

  private:
    friend class Node;

    // Node's bookkeeping.
    void QueueStart(Component& component);
    void QueueFree(std::unique_ptr<Node> node);
    Node& HiddenRoot() const { return *root_; }
    // Records a change that the next frame's ticks may act on; cleared when a frame begins.
    void NoteChange() { changed_ = layoutDirty_ = true; }

    void RunStarts();
    void RunTicks();

    std::unique_ptr<Node> root_;
    std::vector<const Node*> kept_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<Ref<Component>> startQueue_;
    RoutineScheduler routines_;
    Input input_;
    // Whether the input waiting for the next frame needs that frame.
    bool InputNeedsFrame() const;

    std::function<void(Scene&)> dispatcher_;
    std::function<bool(Vec2)> moveFilter_;
    Vec2 canvasSize_ = kDefaultCanvas;
    std::function<Vec2(int, int)> canvasRule_;
    int windowWidth_ = int(kDefaultCanvas.x);
    int windowHeight_ = int(kDefaultCanvas.y);
    bool fullscreen_ = false;
    std::function<void()> fullscreenToggle_;
    float minTextPixels_ = 0.0f;
    Appearance appearance_;
    std::shared_ptr<PlayerNotices> notices_ = std::make_shared<PlayerNotices>();
    Palette palette_;
    std::uint64_t paletteGeneration_ = 0;
    Color letterbox_{0, 0, 0, 255};
    Color background_{255, 255, 255, 255};
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    std::uint64_t frame_ = 0;
    std::uint64_t epoch_;
    Scene* previous_;
    bool paused_ = false;
    bool frameRequested_ = false;
    bool changed_ = false;
    bool layoutDirty_ = true;
};

template <class T>
T* Scene::FindComponent() const {
    for (Component* c : AllComponents())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
int Scene::CountComponents() const {
    int n = 0;
    for (Component* c : AllComponents())
        if (dynamic_cast<T*>(c)) ++n;
    return n;
}

}  // namespace eng
