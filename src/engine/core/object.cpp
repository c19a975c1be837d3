/*
 * Caches each object's effective activity: working it out climbs through the parents, forgetting
 * it goes down through the children. A change of the active flag is bracketed by a snapshot, which
 * lets the engine compare the subtree before and after.
 */
#include "engine/core/object.hpp"

#include "engine/core/engine.hpp"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::FindActivity() const {
  const Transform* parent = transform_.parent();
  // With activeSelf_ false the parent is not asked, since the answer is false whatever it says.
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  activityKnown_ = true;
  return activeInHierarchy_;
}

void GameObject::ForgetActivity() {
  if (!activityKnown_) return;
  activityKnown_ = false;
  for (Transform* child : transform_.children())
    child->gameObject().ForgetActivity();
}

namespace {
void CollectActivity(GameObject& object, std::vector<std::pair<GameObject*, bool>>& out) {
  out.emplace_back(&object, object.activeInHierarchy());
  for (Transform* child : object.transform().children())
    CollectActivity(child->gameObject(), out);
}
}  // namespace

std::vector<std::pair<GameObject*, bool>> GameObject::ActivitySnapshot() {
  std::vector<std::pair<GameObject*, bool>> out;
  CollectActivity(*this, out);
  return out;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Must come before the flag flips, because it reads the old activity of the whole subtree.
  auto before = ActivitySnapshot();
  activeSelf_ = active;
  ForgetActivity();
  engine_->OnActiveChanged(*this, before);
}

void GameObject::NotifyActivity(const std::vector<std::pair<GameObject*, bool>>& before) {
  engine_->OnActiveChanged(*this, before);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->slots_ = &engine_->slots_;
  component->slotId_ = engine_->slots_.Acquire(component.get());
  // Taken before the move, which leaves component null while the engine still has to be told.
  Component& ref = *component;
  components_.push_back(std::move(component));
  engine_->OnComponentAdded(ref);
}

}  // namespace engine
