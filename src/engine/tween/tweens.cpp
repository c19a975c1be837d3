/*
 * Wraps common animations as getter and setter pairs and starts them on the engine's tween system.
 * Transform helpers tie the tween to the object that holds the transform; UI helpers also guard
 * the component. The lambdas keep a raw pointer to their target and rely on the system, which
 * checks that owner and guard are alive before it calls them.
 */
#include "engine/tween/tweens.hpp"

#include "engine/core/log.hpp"

namespace engine::tween {
namespace {

// Passes no guard, so the tween's life hangs on the owning object alone.
template <Tweenable V>
Tween OnTransform(Transform& target, Getter<V> get, Setter<V> set, V to, float duration) {
  GameObject& owner = target.gameObject();
  TweenSystem* system = TweenSystem::Of(owner.engine());
  return system ? system->Start<V>(&owner, nullptr, std::move(get), std::move(set), to, duration)
                : Tween();
}

template <Tweenable V, class T>
Tween OnComponent(T& target, Getter<V> get, Setter<V> set, V to, float duration) {
  // The UI interfaces do not derive from Component, so only the target's run-time type can tell
  // whether it is one. The cast also gives access to its engine and object.
  auto* component = dynamic_cast<Component*>(&target);
  if (!component) {
    Log("tween: the UI target is not a component; the tween is not started");
    return Tween();
  }
  TweenSystem* system = TweenSystem::Of(component->engine());
  // With the component as guard, the tween also ends when the component is destroyed but its
  // object lives on.
  return system ? system->Start<V>(&component->gameObject(), component, std::move(get),
                                   std::move(set), to, duration)
                : Tween();
}

}  // namespace

Tween Move(Transform& target, Vector3 to, float duration) {
  Transform* t = &target;
  return OnTransform<Vector3>(
      target, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration);
}

Tween MoveLocal(Transform& target, Vector3 to, float duration) {
  Transform* t = &target;
  return OnTransform<Vector3>(
      target, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
      duration);
}

Tween MoveY(Transform& target, float y, float duration) {
  Transform* t = &target;
  return OnTransform<float>(
      target, [t] { return t->position().y; },
      [t](float v) {
        // Reads the position afresh at each write, so x and z keep what other code or another
        // tween has set meanwhile.
        Vector3 p = t->position();
        t->SetPosition({p.x, v, p.z});
      },
      y, duration);
}

// The target is normalised here, so a quaternion of another length neither skews the interpolation
// nor reaches the setter at the end.
Tween Rotate(Transform& target, Quaternion to, float duration) {
  Transform* t = &target;
  return OnTransform<Quaternion>(
      target, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
      to.normalized(), duration);
}

Tween RotateLocal(Transform& target, Quaternion to, float duration) {
  Transform* t = &target;
  return OnTransform<Quaternion>(
      target, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
      to.normalized(), duration);
}

// Interpolates the three angles as plain numbers: from 0 to 270 it turns through 270 degrees,
// where Rotate would go 90 the other way.
Tween RotateEuler(Transform& target, Vector3 toDegrees, float duration) {
  Transform* t = &target;
  return OnTransform<Vector3>(
      target, [t] { return t->eulerAngles(); }, [t](Vector3 e) { t->SetEulerAngles(e); }, toDegrees,
      duration);
}

Tween RotateLocalEuler(Transform& target, Vector3 toDegrees, float duration) {
  Transform* t = &target;
  return OnTransform<Vector3>(
      target, [t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); },
      toDegrees, duration);
}

Tween Scale(Transform& target, Vector3 to, float duration) {
  Transform* t = &target;
  return OnTransform<Vector3>(
      target, [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to,
      duration);
}

// The result is a Vector3 tween, so a start value for it must be given as From(Vector3);
// From(float) is ignored with a log line.
Tween Scale(Transform& target, float to, float duration) {
  return Scale(target, Vector3{to, to, to}, duration);
}

// Nothing is clamped here: with a Back or Elastic curve SetOpacity can receive values outside the
// range between start and target.
Tween Fade(Fadeable& target, float to, float duration) {
  Fadeable* f = &target;
  return OnComponent<float>(
      target, [f] { return f->GetOpacity(); }, [f](float v) { f->SetOpacity(v); }, to, duration);
}

Tween Fill(Fillable& target, float to, float duration) {
  Fillable* f = &target;
  return OnComponent<float>(
      target, [f] { return f->GetFillAmount(); }, [f](float v) { f->SetFillAmount(v); }, to,
      duration);
}

Tween MoveAnchored(Anchored& target, Vector2 to, float duration) {
  Anchored* a = &target;
  return OnComponent<Vector2>(
      target, [a] { return a->GetAnchoredPosition(); },
      [a](Vector2 p) { a->SetAnchoredPosition(p); }, to, duration);
}

// Being no template, it converts the target value: an int 1 works here, while To would deduce int,
// which is not Tweenable.
Tween Float(GameObject& owner, Getter<float> get, Setter<float> set, float to, float duration) {
  return To<float>(owner, std::move(get), std::move(set), to, duration);
}

// Looks the system up directly instead of through Of, whose log line speaks of a tween not
// started.
int KillAll(GameObject& object, bool complete) {
  auto* system = object.engine().GetSystem<TweenSystem>();
  return system ? system->KillAll(object, complete) : 0;
}

bool IsTweening(GameObject& object) {
  auto* system = object.engine().GetSystem<TweenSystem>();
  return system && system->IsTweening(object);
}

}  // namespace engine::tween
