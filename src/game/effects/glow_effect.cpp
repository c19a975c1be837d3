/*
 * One full turn takes 10 seconds, and linear easing keeps the speed even across each restart.
 */
#include "game/effects/glow_effect.hpp"

#include "engine/tween/tweens.hpp"

namespace game {

void GlowEffect::Start() {
  engine::tween::RotateLocalEuler(transform(), {0, 0, 360}, kTurnSeconds)
      .SetEase(engine::tween::Ease::Linear)
      .SetLoops(-1, engine::tween::LoopType::Restart);
}

}  // namespace game
