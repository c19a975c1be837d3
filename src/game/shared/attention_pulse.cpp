/*
 * Runs a looping scale tween on the target between enable and disable, and does nothing without a
 * target.
 */
#include "game/shared/attention_pulse.hpp"

#include "engine/core/object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

void AttentionPulse::OnEnable() {
  if (!target) return;
  // Clears tweens already on the object, so two never compete.
  engine::tween::KillAll(target->gameObject());
  engine::tween::Scale(*target, scale, halfPeriod)
      .SetEase(engine::tween::Ease::InOutSine)
      .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void AttentionPulse::OnDisable() {
  if (target) engine::tween::KillAll(target->gameObject());
}

}  // namespace game
