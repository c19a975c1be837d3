#pragma once
// The looks of the game's particle effects: fireworks and confetti at a win, sparks at a
// knock-over, the splash at a death.
#include "engine/core/math.hpp"
#include "engine/render/particle_effect.hpp"

namespace scenes::looks {

// A burst of streaks in every direction, in `color` and a lighter tint of it.
engine::ParticleSettings Fireworks(engine::Color color);
// Spinning flakes of six colours shot upwards in a narrow cone.
engine::ParticleSettings Confetti();
// A short burst of hot, added-light streaks.
engine::ParticleSettings HitSparks();
// Soft drops in `color` and a lighter tint, thrown up and falling back.
engine::ParticleSettings Splash(engine::Color color);

}  // namespace scenes::looks
