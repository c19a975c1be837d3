#pragma once
// A scene object: name, tag, active flag, transform and components. Objects are
// created and destroyed through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activityKnown_ ? activeInHierarchy_ : FindActivity(); }
  void SetActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  Ref<GameObject> ref() const {
    return Ref<GameObject>(const_cast<GameObject*>(this), slots_, slotId_);
  }

  // Adds a component. Outside a build batch its Awake and OnEnable run at once when
  // the object is active; inside one they run when the batch closes.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>())
      out.push_back(t);
    for (Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren(out, includeInactive);
    }
  }
  void Attach(std::unique_ptr<Component> component);
  std::vector<std::pair<GameObject*, bool>> ActivitySnapshot();
  void NotifyActivity(const std::vector<std::pair<GameObject*, bool>>& before);
  // Works out activeInHierarchy from the parents and caches it.
  bool FindActivity() const;
  // Forgets the cached activeInHierarchy of this object and of its descendants.
  void ForgetActivity();

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  const SlotTable* slots_ = nullptr;
  SlotTable::Id slotId_{};
  bool activeSelf_ = true;
  // activeInHierarchy, cached. Known only while every ancestor's is known, so an
  // unknown object has no known descendant.
  mutable bool activityKnown_ = false;
  mutable bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool keptAcrossLoads_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
