/*
 * Places the object at local height 0.2 with a half turn, then leaves the descent to a tween of
 * 0.7 seconds.
 */
#include "game/characters/gravity_animation.hpp"

#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

void GravityAnimation::Start() {
  engine::Transform& t = transform();
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
  t.SetLocalPosition({0, kStartHeight, 0});
  engine::tween::MoveY(t, kEndHeight, kSeconds);
}

}  // namespace game
