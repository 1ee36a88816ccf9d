#pragma once
// Behaviour attached to a Node. The scene calls the hooks; game code overrides those it needs.
//
// Hook order for one component: OnCreate (inside AddComponent), OnEnable (whenever it becomes
// active and enabled), OnStart (once, before its first tick), OnTick (every frame while active
// and enabled), OnDisable, OnDestroy (when it or its node is destroyed).
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {

class Node;
class Scene;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    // Enables or disables this component alone; a disabled component is not ticked.
    void SetEnabled(bool enabled);
    // True while enabled and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return life_.IsDestroyed(); }
    Lifetime& Life() { return life_; }

    // Starts `routine` now (it runs until its first wait); it belongs to this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);

    // True while this component's next tick would act on a state of its own (a turn still to be
    // played, a sound still to be started): a loop that sleeps between frames keeps running
    // while any live component says so. A tick that only reacts to input, or to what a routine,
    // an animation or an activation changes, needs no override.
    virtual bool NeedsTick() const { return false; }

  protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnTick() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause() {}
    virtual void OnAppResume() {}
    // Places what this component lays out (a grid's children). The scene runs it in its layout
    // pass, before input is dispatched and before drawing, when the tree changed since the last.
    virtual void OnLayout() {}

  private:
    friend class Node;
    friend class Scene;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    Lifetime life_;
};

}  // namespace eng
