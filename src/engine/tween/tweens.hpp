#pragma once
// The tween helpers game code calls. Each finds the engine's TweenSystem through its
// target (or the engine given) and returns a handle to set the tween up further; with
// no system installed it logs and returns an empty handle.
#include <type_traits>

#include "engine/core/engine.hpp"
#include "engine/tween/targets.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine::tween {

// Positions.
Tween Move(Transform& target, Vector3 to, float duration);
Tween MoveLocal(Transform& target, Vector3 to, float duration);
Tween MoveY(Transform& target, float y, float duration);  // world height only

// Rotations. Rotate and RotateLocal take the shortest way; the Euler forms turn through
// every degree given, so 0 -> 360 makes one full turn.
Tween Rotate(Transform& target, Quaternion to, float duration);
Tween RotateLocal(Transform& target, Quaternion to, float duration);
Tween RotateEuler(Transform& target, Vector3 toDegrees, float duration);
Tween RotateLocalEuler(Transform& target, Vector3 toDegrees, float duration);

// Local scale.
Tween Scale(Transform& target, Vector3 to, float duration);
Tween Scale(Transform& target, float to, float duration);

// UI values; target must be a Component.
Tween Fade(Fadeable& target, float to, float duration);
Tween Fill(Fillable& target, float to, float duration);
Tween MoveAnchored(Anchored& target, Vector2 to, float duration);

// Any value of owner (float, Vector2, Vector3, Color, Quaternion) through a getter
// and a setter; it ends when owner is destroyed.
template <Tweenable V>
Tween To(GameObject& owner, Getter<std::type_identity_t<V>> get,
         Setter<std::type_identity_t<V>> set, V to, float duration) {
  TweenSystem* system = TweenSystem::Of(owner.engine());
  return system ? system->Start<V>(&owner, nullptr, std::move(get), std::move(set), to, duration)
                : Tween();
}
// A value that belongs to no object; it ends with the scene.
template <Tweenable V>
Tween To(Engine& engine, Getter<std::type_identity_t<V>> get, Setter<std::type_identity_t<V>> set,
         V to, float duration) {
  TweenSystem* system = TweenSystem::Of(engine);
  return system ? system->Start<V>(nullptr, nullptr, std::move(get), std::move(set), to, duration)
                : Tween();
}
Tween Float(GameObject& owner, Getter<float> get, Setter<float> set, float to, float duration);

// Stops every tween of object; see TweenSystem::KillAll.
int KillAll(GameObject& object, bool complete = false);
bool IsTweening(GameObject& object);

}  // namespace engine::tween
