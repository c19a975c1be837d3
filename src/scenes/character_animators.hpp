#pragma once
// The animation state machines of the characters: one for the player's character, one
// for the opponents (whose states carry the opponents' turn behaviours).
#include <memory>

#include "engine/anim/animator_controller.hpp"

namespace scenes {

std::shared_ptr<const engine::AnimatorController> PlayerAnimatorController();
std::shared_ptr<const engine::AnimatorController> EnemyAnimatorController();

}  // namespace scenes
