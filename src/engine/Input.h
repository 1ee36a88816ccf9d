#pragma once
// What the player did this frame. Backends queue keys and pointer events between frames; the
// scene delivers them in the next frame and clears them when the frame ends.
#include <optional>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

// Keys the game reads: navigation, the practice helpers' letters (Ctrl+Z, H, V) and the help
// (F1). KeyBindings.h says what each is pressed with.
enum class Key { back, tab, shiftTab, enter, space, up, down, left, right, ctrlZ, h, v, f1 };

struct PointerEvent {
    enum class Type { down, up, move };
    Type type = Type::down;
    Vec2 position;  // canvas units
    int pointerId = 0;
};

class Input {
  public:
    // Queues a key press for the next frame.
    void PushKey(Key key) { pendingKeys_.push_back(key); }
    // Queues a pointer event (already mapped to canvas units) for the next frame. A move that
    // follows a move of the same pointer replaces it: only where the pointer is now counts.
    void PushPointer(PointerEvent event);

    // True when `key` went down in the current frame.
    bool KeyDown(Key key) const;
    // Takes `key` out of the current frame, so no later reader of this frame sees it (a key
    // that closed a pop-up must not also close the screen beneath).
    void ConsumeKey(Key key);
    const std::vector<Key>& KeysThisFrame() const { return keys_; }
    const std::vector<PointerEvent>& PointerThisFrame() const { return pointer_; }
    bool HasPending() const { return !pendingKeys_.empty() || !pendingPointer_.empty(); }
    // True when keys, presses or releases wait for the next frame (moves aside).
    bool HasPendingBesidesMoves() const;
    // Where the last waiting mouse move goes, when one is waiting.
    std::optional<Vec2> PendingMouseMove() const;

    // Frame boundaries, called by the scene.
    void BeginFrame();
    void EndFrame();

  private:
    std::vector<Key> pendingKeys_, keys_;
    std::vector<PointerEvent> pendingPointer_, pointer_;
};

}  // namespace eng
