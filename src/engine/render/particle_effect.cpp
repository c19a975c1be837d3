/*
 * Simulates one effect's particles on the CPU and keeps the component in the scene's particle list
 * while it is enabled. Awake seeds the random sequence before Play can emit. Each Update moves and
 * ages the living particles, removes the expired ones and only then emits, so new particles start
 * at age 0 and first move on the next step. ColorOf and SizeOf work out the look from age over
 * lifetime, so neither is stored over time.
 */
#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

constexpr size_t kMaxParticles = 4000;
constexpr float kGravity = 9.81f;

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Any unit vector at right angles to n.
Vector3 Perpendicular(Vector3 n) {
  // An axis close to n would give a cross product near zero, so a steep n uses right instead of
  // up.
  Vector3 a = std::abs(n.y) < 0.9f ? Vector3::up() : Vector3::right();
  return Vector3::Cross(n, a).normalized();
}

}  // namespace

Color EvaluateGradient(const std::vector<ColorKey>& keys, float t) {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // Two keys at the same time would divide by zero; the later key's colour is taken instead.
      float k = span > 1e-6f ? (t - keys[i - 1].time) / span : 1;
      return Color::Lerp(keys[i - 1].color, keys[i].color, k);
    }
  }
  return keys.back().color;
}

void ParticleEffect::Awake() {
  rng_ = settings.seed * 0x9E3779B97F4A7C15ull + 1;
  if (playOnAwake) Play();
}

void ParticleEffect::OnEnable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Add(r->scene().particles, this);
}

void ParticleEffect::OnDisable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Remove(r->scene().particles, this);
}

void ParticleEffect::Play() {
  emitting_ = true;
  emitTime_ = 0;
  emitCarry_ = 0;
  Emit(settings.burstCount);
  // With no rate and no loop, the burst is all there is.
  if (settings.rate <= 0 && !settings.loop) emitting_ = false;
}

void ParticleEffect::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::Update() {
  Simulate(time().deltaTime);
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  // Stops at zero so that strong drag or a long step can't reverse the motion: drag 5 over 0.3 s
  // would give -0.5.
  float keep = std::max(0.0f, 1 - settings.drag * dt);
  Vector3 fall{0, -kGravity * settings.gravity * dt, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + fall) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  emitTime_ += dt;
  if (settings.rate > 0) {
    // The fraction is carried over, so low rates work at any frame rate: 10 per second at 0.016 s
    // adds 0.16 a step, and the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += settings.rate * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (emitTime_ >= settings.duration) {
    if (settings.loop && settings.duration > 0) {
      // Subtracting keeps the time past the end, so loops don't drift.
      emitTime_ -= settings.duration;
      Emit(settings.burstCount);
    } else if (!settings.loop) {
      emitting_ = false;
    }
  }
}

float ParticleEffect::Random01() {
  // splitmix64: the effect's own sequence, so particles never move the game's random draws.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  const ParticleSettings& s = settings;
  Vector3 origin = transform().position();
  Vector3 axis = (transform().rotation() * s.direction).normalized();
  if (axis.sqrMagnitude() < 0.5f) axis = Vector3::up();
  Vector3 u = Perpendicular(axis), v = Vector3::Cross(axis, u);
  float cosSpread = std::cos(std::clamp(s.spreadDegrees, 0.0f, 180.0f) * kDeg2Rad);
  for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
    // An even draw of the cosine spreads directions evenly over the cone's cap instead of crowding
    // them at the axis. A spread of 0 gives only the axis, 180 the whole sphere.
    float cosTheta = 1 - Random01() * (1 - cosSpread);
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    float phi = Random01() * 2 * kPi;
    Vector3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
    Particle p;
    p.position = origin + dir * (s.emitRadius * Random01());
    p.velocity = dir * (s.speedMin + (s.speedMax - s.speedMin) * Random01());
    // The minimum keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(0.01f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random01());
    p.rotation = Random01() * 360;
    p.spin = s.spinMax * (Random01() * 2 - 1);
    if (!s.startColors.empty()) {
      size_t k = std::min(s.startColors.size() - 1,
                          static_cast<size_t>(Random01() * s.startColors.size()));
      p.color = s.startColors[k];
    }
    particles_.push_back(p);
  }
}

Color ParticleEffect::ColorOf(const Particle& p) const {
  return Multiply(p.color, EvaluateGradient(settings.colorOverLife, p.age / p.lifetime));
}

float ParticleEffect::SizeOf(const Particle& p) const {
  return mathf::Lerp(settings.sizeStart, settings.sizeEnd, p.age / p.lifetime);
}

}  // namespace engine
