/*
 * Describes four particle bursts as plain settings values. Each function builds a new value from
 * constants, and from the caller's colour where it takes one, so no state is shared between calls.
 * The fades all end at zero alpha, so particles do not vanish abruptly at the end of their life.
 */
#include "scenes/effect_looks.hpp"

namespace scenes::looks {
namespace {

using engine::Color;
using engine::ParticleLook;
using engine::ParticleSettings;

// White with zero alpha, so a blend from opaque white changes only the opacity and never darkens
// the particle.
constexpr Color kClearWhite{1, 1, 1, 0};

}  // namespace

ParticleSettings Fireworks(Color color) {
  // Blended, not added: a daytime sky would wash added light out to white.
  Color light = Color::Lerp(color, Color::white(), 0.5f);
  // The pure colour is listed twice against one tint, which weights an even pick two to one
  // towards it. For red (1, 0, 0) the tint is (1, 0.5, 0.5).
  return {.burstCount = 110,
          .lifetimeMin = 1.0f,
          .lifetimeMax = 1.6f,
          .speedMin = 4.5f,
          .speedMax = 7.5f,
          .spreadDegrees = 180,
          .gravity = 0.22f,
          .drag = 1.4f,
          .sizeStart = 0.34f,
          .sizeEnd = 0.08f,
          .startColors = {color, color, light},
          .colorOverLife = {{0, Color::white()}, {0.6f, Color::white()}, {1, kClearWhite}},
          .look = ParticleLook::Streak,
          .seed = 11};
}

ParticleSettings Confetti() {
  // Opacity holds until 0.82 of the life: a flake that lives 3 seconds starts to fade at about
  // 2.46.
  return {.burstCount = 90,
          .lifetimeMin = 2.4f,
          .lifetimeMax = 3.4f,
          .speedMin = 6,
          .speedMax = 10.5f,
          .spreadDegrees = 32,
          .gravity = 0.32f,
          .drag = 1.6f,
          .sizeStart = 0.2f,
          .sizeEnd = 0.17f,
          .spinMax = 720,
          .startColors = {Color::FromBytes(255, 72, 96), Color::FromBytes(255, 200, 40),
                          Color::FromBytes(60, 200, 110), Color::FromBytes(60, 150, 255),
                          Color::FromBytes(190, 90, 255), Color::FromBytes(255, 140, 40)},
          .colorOverLife = {{0, Color::white()}, {0.82f, Color::white()}, {1, kClearWhite}},
          .look = ParticleLook::Flake,
          .seed = 23};
}

ParticleSettings HitSparks() {
  // There is no holding key here, so sparks fade from birth, and the last key shifts them towards
  // orange on the way out.
  return {.burstCount = 26,
          .lifetimeMin = 0.25f,
          .lifetimeMax = 0.45f,
          .speedMin = 4,
          .speedMax = 8.5f,
          .spreadDegrees = 75,
          .gravity = 0.9f,
          .drag = 2.5f,
          .sizeStart = 0.2f,
          .sizeEnd = 0.03f,
          .startColors = {Color::FromBytes(255, 240, 170), Color::FromBytes(255, 190, 60),
                          Color::FromBytes(255, 120, 40)},
          .colorOverLife = {{0, Color::white()}, {1, Color(1, 0.6f, 0.3f, 0)}},
          .look = ParticleLook::Streak,
          .additive = true,
          .seed = 37};
}

ParticleSettings Splash(Color color) {
  // The strongest gravity and the weakest drag of the four looks make the drops fall back quickly.
  return {.burstCount = 45,
          .lifetimeMin = 0.5f,
          .lifetimeMax = 0.9f,
          .speedMin = 3,
          .speedMax = 6.5f,
          .spreadDegrees = 40,
          .emitRadius = 0.25f,
          .gravity = 1.3f,
          .drag = 0.6f,
          .sizeStart = 0.26f,
          .sizeEnd = 0.08f,
          .startColors = {color, Color::Lerp(color, Color::white(), 0.45f)},
          .colorOverLife = {{0, Color::white()}, {0.7f, Color(1, 1, 1, 0.9f)}, {1, kClearWhite}},
          .look = ParticleLook::Glow,
          .seed = 41};
}

}  // namespace scenes::looks
