// The game's particle looks on the real particle simulation and the headless renderer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "scenes/effect_looks.hpp"

namespace {

using engine::Color;
using engine::ParticleEffect;
using engine::ParticleSettings;

// Puts each look through the same checks: play it on a headless engine, inspect its first
// particles, then step frames until the effect reports that it has stopped. The test parameter is
// the settings value itself, so a look is covered once it stands in the list at the end.
class Presets : public ::testing::TestWithParam<ParticleSettings> {};

TEST_P(Presets, StartVisibleAndFadeOut) {
  engine::Engine engine;
  engine.AddSystem(std::make_unique<engine::HeadlessRenderer>(engine));
  auto& fx = engine.CreateObject("fx").AddComponent<ParticleEffect>(GetParam());
  fx.Play();
  ASSERT_FALSE(fx.particles().empty());
  for (const engine::Particle& p : fx.particles()) {
    EXPECT_GT(fx.ColorOf(p).a, 0.5f);
    EXPECT_GT(fx.SizeOf(p), 0);
  }
  engine::Particle old = fx.particles()[0];
  old.age = old.lifetime;
  EXPECT_NEAR(fx.ColorOf(old).a, 0, 1e-5) << "gone transparent at the end of its life";
  // The cap of 300 frames is five simulated seconds, so a look that does not end fails the check
  // below instead of hanging the test.
  for (int i = 0; i < 300 && fx.isPlaying(); ++i)
    engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(fx.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(GameEffects, Presets,
                         ::testing::Values(scenes::looks::Fireworks(Color(1, 0.2f, 0.5f)),
                                           scenes::looks::Confetti(), scenes::looks::HitSparks(),
                                           scenes::looks::Splash(Color(0.2f, 0.6f, 1))));

}  // namespace
