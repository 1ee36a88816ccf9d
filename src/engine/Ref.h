#pragma once
// Weak references to scene objects. A routine, tween or callback that outlives a frame holds a
// Ref, which answers null once its object has been destroyed, even before the memory is freed.
#include <memory>

namespace eng {

// Shared by an object and every Ref to it; `destroyed` flips when the object is destroyed.
struct LifeState {
    bool destroyed = false;
};

class Lifetime {
  public:
    Lifetime() : state_(std::make_shared<LifeState>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { state_->destroyed = true; }

    void MarkDestroyed() { state_->destroyed = true; }
    bool IsDestroyed() const { return state_->destroyed; }
    std::weak_ptr<LifeState> Watch() const { return state_; }

  private:
    std::shared_ptr<LifeState> state_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) : object_(object) {
        if (object) life_ = object->Life().Watch();
    }

    // The object, or null once it is destroyed (or when the Ref is empty).
    T* Get() const {
        auto life = life_.lock();
        return life && !life->destroyed ? object_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

  private:
    T* object_ = nullptr;
    std::weak_ptr<LifeState> life_;
};

}  // namespace eng
