#pragma once
// Base of every service: one live instance per type, found in the scene or created on first
// request on a holder node that survives scene reloads, reached through T::Instance().
//
// A new Scene is a new run of the application: what a type recorded in an earlier scene is
// forgotten, so every test and every run starts with no services. A type's fields (instance,
// lock, flag) are kept per thread, beside the thread's current scene: a thread that runs a scene
// of its own (the simulator's) has services of its own, and the game's one thread sees no change.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace singleton_detail {
// The class name without namespaces, as the log lines and holder node names show it.
inline std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto angle = name.find('<');
    const auto colons = name.rfind("::", angle == std::string::npos ? name.size() : angle);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}
}  // namespace singleton_detail

template <class T>
class Singleton : public eng::Component {
  public:
    // The one live instance: the recorded one, one the scene already holds, or a new one.
    // Empty once an instance of the type has been destroyed in this run.
    static T* Instance();

    static const std::string& TypeName() {
        static const std::string name = singleton_detail::ShortTypeName(typeid(T));
        return name;
    }

  protected:
    // Marks the type as torn down: later requests return empty.
    void OnDestroy() override { State().applicationIsQuitting = true; }

  private:
    struct Statics {
        eng::Ref<T> instance;
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
        std::uint64_t epoch = 0;
    };
    static Statics& State() {
        thread_local Statics statics;
        return statics;
    }
};

template <class T>
T* Singleton<T>::Instance() {
    Statics& s = State();
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return nullptr;
    if (s.epoch != scene->Epoch()) {
        std::lock_guard guard(s.lock);
        s.epoch = scene->Epoch();
        s.instance = nullptr;
        s.applicationIsQuitting = false;
    }
    if (s.applicationIsQuitting) {
        eng::log::Warning("[Singleton] Instance '", TypeName(),
                          "' already destroyed on application quit. Won't create again - "
                          "returning null.");
        return nullptr;
    }
    std::lock_guard guard(s.lock);
    if (T* live = s.instance.Get()) return live;

    T* found = scene->FindComponent<T>();
    s.instance = eng::Ref<T>(found);
    if (scene->CountComponents<T>() > 1) {
        eng::log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopenning the scene might fix it.");
        return found;
    }
    if (!found) {
        eng::Node& holder = scene->CreateNode("");
        T& created = holder.AddComponent<T>();
        s.instance = eng::Ref<T>(&created);
        holder.SetName("(singleton) " + TypeName());
        scene->KeepOnReload(holder);
        eng::log::Info("[Singleton] An instance of ", TypeName(), " is needed in the scene, so '",
                       holder.ToString(), "' was created to live through every scene change.");
        return &created;
    }
    eng::log::Info("[Singleton] Using instance already created: ", found->GetNode().Name());
    return found;
}
