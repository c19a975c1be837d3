/*
 * Drives particle effects inside a headless engine and checks them over simulated time, then
 * checks gradient evaluation as a plain function. A test fills in settings, adds an effect to a
 * new object and calls Play, then moves time on in one of two ways. Whole frames of 1/60 s go
 * through the engine's own update, which is what loops, durations and inactive objects need. A
 * direct Simulate call gives one step of a chosen length, so the resulting velocity can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/particle_effect.hpp"
#include "render_fixture.hpp"

namespace {

using engine::Color;
using engine::ParticleEffect;
using engine::ParticleSettings;
using engine::Vector3;

class ParticleTest : public ::testing::Test, public render_test::HeadlessScene {
 protected:
  // Makes a new object per call, so a test can hold several effects; the settings come in by
  // value, so the caller may change its copy and add a second effect.
  ParticleEffect& Add(ParticleSettings s, Vector3 at = {}) {
    engine::GameObject& o = engine.CreateObject("fx");
    o.transform().SetPosition(at);
    return o.AddComponent<ParticleEffect>(std::move(s));
  }
  // Time passes in whole frames: 0.4 s is 24 frames. Rounding, not truncating, keeps a product
  // just under a whole number from losing a frame.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i)
      Frame();
  }
};

// Equal lifetime bounds make the whole burst die at the same age.
ParticleSettings Burst(int count, float life) {
  ParticleSettings s;
  s.burstCount = count;
  s.lifetimeMin = s.lifetimeMax = life;
  return s;
}

// A burst in which every draw counts: lifetime, speed, direction and spin.
ParticleSettings Scattered() {
  ParticleSettings s = Burst(90, 3.4f);
  s.lifetimeMin = 2.4f;
  s.speedMin = 6, s.speedMax = 10.5f;
  s.spreadDegrees = 32;
  s.spinMax = 720;
  s.seed = 23;
  return s;
}

TEST_F(ParticleTest, ABurstLivesItsLifetimeThenEnds) {
  ParticleEffect& fx = Add(Burst(25, 0.5f));
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_FALSE(fx.isEmitting()) << "a burst emits everything at once";
  EXPECT_EQ(fx.particles().size(), 25u);
  // 0.4 s is short of the 0.5 s lifetime and the next 0.2 s passes it, so neither check hangs on
  // the exact frame of death.
  Seconds(0.4);
  EXPECT_EQ(fx.particles().size(), 25u);
  Seconds(0.2);
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_EQ(fx.particles().size(), 25u) << "plays again from the start";
}

TEST_F(ParticleTest, AFountainEmitsAtItsRateForItsDuration) {
  // A 5 s lifetime outlasts the 1.5 s watched, so the number alive equals the number emitted: 30
  // per second gives 15 at half a second and 30 at the end.
  ParticleSettings s = Burst(0, 5);
  s.rate = 30;
  s.duration = 1;
  ParticleEffect& fx = Add(s);
  fx.Play();
  Seconds(0.5);
  EXPECT_NEAR(static_cast<int>(fx.particles().size()), 15, 1);
  Seconds(1);
  EXPECT_FALSE(fx.isEmitting());
  EXPECT_NEAR(static_cast<int>(fx.particles().size()), 30, 1);
  EXPECT_TRUE(fx.isPlaying()) << "still alive after emission ends";
}

TEST_F(ParticleTest, ALoopGoesOnUntilStopped) {
  ParticleSettings s = Burst(10, 0.3f);
  s.loop = true;
  s.duration = 0.5f;
  ParticleEffect& fx = Add(s);
  fx.Play();
  Seconds(3);
  EXPECT_TRUE(fx.isEmitting());
  EXPECT_FALSE(fx.particles().empty());
  fx.Stop();
  EXPECT_TRUE(fx.isPlaying()) << "living particles finish";
  // The youngest particle has at most 0.3 s left after Stop.
  Seconds(0.5);
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  // Passing true also drops the living particles, so playing ends without a frame.
  fx.Stop(true);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleTest, ParticlesLeaveWithinTheConeTurnedWithTheObject) {
  ParticleSettings s = Burst(200, 1);
  s.spreadDegrees = 12;
  s.gravity = 0;
  ParticleEffect& fx = Add(s, {2, 1, 0});
  fx.transform().SetEulerAngles({0, 0, -90});  // the cone's up now points along +x
  fx.Play();
  Vector3 axis = fx.transform().rotation() * Vector3::up();
  for (const engine::Particle& p : fx.particles()) {
    EXPECT_LE(Vector3::Angle(p.velocity, axis), 12.01f);
    EXPECT_GE(p.velocity.magnitude(), s.speedMin - 1e-4f);
    EXPECT_LE(p.velocity.magnitude(), s.speedMax + 1e-4f);
    // No time has passed since Play, so the particles still sit exactly at the object's position.
    EXPECT_EQ(p.position, Vector3(2, 1, 0));
  }
}

TEST_F(ParticleTest, GravityAndDragShapeTheFlight) {
  ParticleSettings s = Burst(1, 5);
  s.spreadDegrees = 0;
  s.speedMin = s.speedMax = 5;
  ParticleEffect& fx = Add(s);
  fx.Play();
  fx.Simulate(0.1f);
  // One 0.1 s step at 9.81 takes 0.981 off the upward speed of 5.
  EXPECT_NEAR(fx.particles()[0].velocity.y, 5 - 0.981f, 1e-3);
  s.gravity = 0;
  s.drag = 2;
  ParticleEffect& slowed = Add(s);
  slowed.Play();
  slowed.Simulate(0.1f);
  // Drag acts linearly within a step: 2 * 0.1 removes a fifth of the speed, leaving 4.
  EXPECT_NEAR(slowed.particles()[0].velocity.y, 5 * 0.8f, 1e-3);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffectAndLeavesTheGameDrawsAlone) {
  engine::Engine other;
  uint64_t before = other.random().NextU64();
  ParticleEffect& a = Add(Scattered());
  ParticleEffect& b = Add(Scattered());
  a.Play();
  b.Play();
  a.Simulate(0.5f);
  b.Simulate(0.5f);
  // Drawn after both effects have run, since a draw made by them would shift this value.
  uint64_t gameDraw = engine.random().NextU64();
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
  }
  EXPECT_EQ(gameDraw, before) << "both engines' first draws match: particles drew nothing";
}

TEST_F(ParticleTest, AnInactiveEffectStandsStill) {
  ParticleEffect& fx = Add(Burst(5, 1));
  fx.Play();
  fx.gameObject().SetActive(false);
  // Twice the 1 s lifetime: the burst would be gone if its time still ran.
  Seconds(2);
  EXPECT_EQ(fx.particles().size(), 5u);
  EXPECT_TRUE(renderer.scene().particles.empty());
}

struct GradientCase {
  float t;
  Color expected;
};

class Gradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(Gradient, InterpolatesBetweenKeysAndHoldsTheEnds) {
  std::vector<engine::ColorKey> keys{
      {0.2f, Color(1, 0, 0)}, {0.6f, Color(0, 1, 0)}, {1, Color(0, 0, 1, 0)}};
  Color c = engine::EvaluateGradient(keys, GetParam().t);
  EXPECT_NEAR(c.r, GetParam().expected.r, 1e-5);
  EXPECT_NEAR(c.g, GetParam().expected.g, 1e-5);
  EXPECT_NEAR(c.b, GetParam().expected.b, 1e-5);
  EXPECT_NEAR(c.a, GetParam().expected.a, 1e-5);
}

// 0.4 lies halfway between the keys at 0.2 and 0.6, and 0.8 halfway between 0.6 and 1, where alpha
// is also halfway from 1 to 0. The values 0 and 1.5 fall outside the keys and take the nearest
// end.
INSTANTIATE_TEST_SUITE_P(Keys, Gradient,
                         ::testing::Values(GradientCase{0, Color(1, 0, 0)},
                                           GradientCase{0.2f, Color(1, 0, 0)},
                                           GradientCase{0.4f, Color(0.5f, 0.5f, 0)},
                                           GradientCase{0.8f, Color(0, 0.5f, 0.5f, 0.5f)},
                                           GradientCase{1.5f, Color(0, 0, 1, 0)}));

TEST(GradientEmpty, IsWhite) {
  EXPECT_EQ(engine::EvaluateGradient({}, 0.5f), Color::white());
}

}  // namespace
