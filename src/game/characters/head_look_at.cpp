/*
 * Turns the object's forward axis towards the tagged player by a limited angle per physics step.
 * If the lookup in Start fails, FixedUpdate does nothing; after a success, a player that has gone
 * is looked up again each step until one is found.
 */
#include "game/characters/head_look_at.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "game/shared/tags.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;

bool HeadLookAt::FindTarget() {
  engine::GameObject* player = engine().FindWithTag(tags::kPlayer);
  // The pointer and the reference are set together, so the reference can tell when the pointer
  // must no longer be used.
  target = player ? &player->transform() : nullptr;
  targetObject_ = player ? player->ref() : engine::Ref<engine::GameObject>();
  return player != nullptr;
}

void HeadLookAt::Start() {
  isGetTargetSuccess = FindTarget();
}

void HeadLookAt::FixedUpdate() {
  if (!isGetTargetSuccess) return;
  if (!targetObject_ && !FindTarget()) return;
  Vector3 d = target->position() - transform().position();
  Vector3 facing = RotateTowards(transform().forward(), d, speed * time().deltaTime);
  transform().SetRotation(Quaternion::LookRotation(facing, Vector3::up()));
}

Vector3 HeadLookAt::RotateTowards(Vector3 current, Vector3 target, float maxRadians) {
  float length = current.magnitude();
  Vector3 from = current.normalized();
  Vector3 to = target.normalized();
  if (length <= 0 || to.sqrMagnitude() == 0) return current;
  // Rounding can take the dot product of unit vectors slightly past 1, where acos has no value.
  float angle = std::acos(std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f));
  // A remaining angle within the limit lands exactly on the target direction, so the turn never
  // overshoots. At speed 1 and steps of 0.02 s the limit is 0.02 radians, about 1.15 degrees.
  if (angle <= maxRadians) return to * length;
  Vector3 axis = Vector3::Cross(from, to).normalized();
  if (axis.sqrMagnitude() == 0) {
    // Straight behind: turn about the vertical, as a head would.
    bool upright = Vector3::Cross(from, Vector3::up()).sqrMagnitude() > 1e-8f;
    axis = upright ? Vector3::up() : Vector3::right();
  }
  Quaternion turn = Quaternion::AngleAxis(maxRadians * engine::kRad2Deg, axis);
  return (turn * from) * length;
}

}  // namespace game
