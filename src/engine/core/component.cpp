/*
 * Forwards a component's calls to its game object and, through it, to the engine's time, random
 * source and scheduler, so gameObject_ must be set first. Delayed calls and routines are filed
 * under the component itself. SetEnabled has logic of its own, which keeps OnEnable and OnDisable
 * paired.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}
Engine& Component::engine() const {
  return gameObject_->engine();
}
const Time& Component::time() const {
  return engine().time();
}
Random& Component::random() const {
  return engine().random();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before Awake or under an inactive object only the flag changes; Engine::Wake reads it later
  // and decides on OnEnable.
  if (destroyed_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the hook: if OnEnable calls SetEnabled(false), the nested call sees true and runs
    // OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::Invoke(std::string_view method, double delay) {
  engine().scheduler().Invoke(*this, method, delay);
}

void Component::InvokeRepeating(std::string_view method, double delay, double rate) {
  engine().scheduler().Invoke(*this, method, delay, rate);
}

void Component::CancelInvoke() {
  engine().scheduler().CancelInvoke(*this);
}

void Component::CancelInvoke(std::string_view method) {
  engine().scheduler().CancelInvoke(*this, method);
}

bool Component::IsInvoking() const {
  return engine().scheduler().IsInvoking(*this);
}

bool Component::IsInvoking(std::string_view method) const {
  return engine().scheduler().IsInvoking(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // enabled_ plays no part here, so a disabled component on an active object can still start
  // routines.
  if (destroyed_ || !gameObject_->activeInHierarchy()) return {};
  return engine().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  engine().scheduler().Stop(handle);
}

void Component::StopAllCoroutines() {
  engine().scheduler().StopAll(*this);
}

}  // namespace engine
