#pragma once
// The base of every behaviour. The engine calls the virtual hooks below in the
// frame order of docs/frame_order.md; override only what a component needs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Random;
class Transform;
struct Time;

// One entry of a class's table of methods reachable by Invoke.
template <class T>
struct NamedMethod {
  std::string_view name;
  void (T::*method)();
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;
  Random& random() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  // Gets Update in frozen frames too (Engine::SetFrozen): what opens and closes a pause.
  bool runWhileFrozen = false;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  template <class T = Component>
  Ref<T> ref() {
    return Ref<T>(static_cast<T*>(this), slots_, slotId_);
  }

  // Lifecycle hooks. The empty Update, FixedUpdate and LateUpdate below note that the
  // class has none, and the engine stops calling them; an override never calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { emptyHooks_ |= kUpdateHook; }
  virtual void FixedUpdate() { emptyHooks_ |= kFixedUpdateHook; }
  virtual void LateUpdate() { emptyHooks_ |= kLateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Delayed calls by method name; see CallMethod.
  void Invoke(std::string_view method, double delay);
  void InvokeRepeating(std::string_view method, double delay, double rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Timed routines; all of them end when the component is destroyed or its object
  // is deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 protected:
  // The per-class table behind Invoke: a class lists its invokable methods with
  //   bool CallMethod(std::string_view n) override { return CallNamed(this, n, kMethods); }
  virtual bool CallMethod(std::string_view /*name*/) { return false; }

  template <class T, size_t N>
  static bool CallNamed(T* self, std::string_view name, const NamedMethod<T> (&table)[N]) {
    for (const NamedMethod<T>& m : table) {
      if (m.name == name) {
        (self->*m.method)();
        return true;
      }
    }
    return false;
  }

 private:
  friend class Engine;
  friend class GameObject;
  friend class CreationOrder;
  friend class HookList;
  friend class Scheduler;
  friend class StartQueue;

  // The per-frame hooks, as bits of emptyHooks_ and listedIn_.
  static constexpr uint8_t kUpdateHook = 1;
  static constexpr uint8_t kFixedUpdateHook = 2;
  static constexpr uint8_t kLateUpdateHook = 4;
  // The engine's queue of components waiting for their Start.
  static constexpr uint8_t kUnstartedList = 8;

  GameObject* gameObject_ = nullptr;
  const SlotTable* slots_ = nullptr;
  SlotTable::Id slotId_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroyed_ = false;
  // Hooks this class leaves empty, seen when the empty one ran.
  uint8_t emptyHooks_ = 0;
  // The engine lists that hold this component.
  uint8_t listedIn_ = 0;
  // Place in the engine's creation order.
  uint64_t creation_ = 0;
};

// A class that others reach through T::instance sets it in Awake with SetInstance;
// it is cleared when that component dies.
template <class T>
class SharedInstance {
 public:
  inline static T* instance = nullptr;

 protected:
  SharedInstance() = default;
  ~SharedInstance() {
    if (registrant_ == this) {
      instance = nullptr;
      registrant_ = nullptr;
    }
  }
  void SetInstance(T* self) {
    instance = self;
    registrant_ = this;
  }

 private:
  inline static const SharedInstance* registrant_ = nullptr;
};

}  // namespace engine
