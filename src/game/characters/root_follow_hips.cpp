#include "game/characters/root_follow_hips.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "game/characters/enemy_ai_controller.hpp"

namespace game {

void RootFollowHips::FixedUpdate() {
  if (!enemy || !enemy->animator || !enemy->_hipsBone) return;
  if (enemy->animator->enabled()) {
    gettingUp_ = false;
    return;
  }
  // The get-up runs on the ground once the countdown is over, and ends one step after
  // the blend; losing the ground stops it, and the root follows the falling body again.
  if (!enemy->isGround) {
    gettingUp_ = false;
  } else if (enemy->isOnCollision && enemy->timeToWalkUp <= 0) {
    gettingUp_ = true;
  }
  if (gettingUp_) return;
  engine::Transform& root = enemy->GetTransform();
  engine::Transform& hips = *enemy->_hipsBone;
  engine::Vector3 at = hips.position();
  engine::Quaternion turn = hips.rotation();
  root.SetPosition({at.x, at.y - rootBelowHips, at.z});
  hips.SetPositionAndRotation(at, turn);
}

}  // namespace game
