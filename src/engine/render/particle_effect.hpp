#pragma once
// Bursts and fountains of small quads with colour and size over their life. Simulated in
// Update with game time, so the headless renderer runs them exactly as the window does;
// the renderer only draws them. What an effect looks like is the scene's to say.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct ColorKey {
  float time;  // 0 at birth, 1 at death
  Color color;
};

enum class ParticleLook {
  Glow,    // round soft dot
  Flake,   // hard-edged square that spins (confetti)
  Streak,  // soft dash stretched along the velocity (sparks)
};

struct ParticleSettings {
  int burstCount = 30;  // particles emitted at once by Play
  float rate = 0;       // particles per second while emitting
  float duration = 0;   // seconds of emission at `rate`
  bool loop = false;    // emission repeats until Stop
  float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
  float speedMin = 2, speedMax = 4;
  Vector3 direction = Vector3::up();  // centre of the emission cone, in the object's space
  float spreadDegrees = 180;          // half-angle of the cone; 180 = every direction
  float emitRadius = 0;               // particles start inside a sphere of this radius
  float gravity = 1;                  // times 9.81 units/s² downwards
  float drag = 0;                     // fraction of velocity lost per second
  float sizeStart = 0.2f, sizeEnd = 0.05f;
  float spinMax = 0;                               // degrees per second, random sign
  std::vector<Color> startColors{Color::white()};  // each particle takes one
  std::vector<ColorKey> colorOverLife{{0, Color::white()}, {1, Color(1, 1, 1, 0)}};
  ParticleLook look = ParticleLook::Glow;
  bool additive = false;  // light adds up (sparks, fireworks)
  uint32_t seed = 1;
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  // degrees about the view axis
  float spin = 0;
  Color color = Color::white();  // start colour; the life gradient multiplies it
};

// Colour of a gradient at t (0..1); keys sorted by time. No keys: white.
Color EvaluateGradient(const std::vector<ColorKey>& keys, float t);

class ParticleEffect : public Component {
 public:
  ParticleEffect() = default;
  explicit ParticleEffect(ParticleSettings s) : settings(std::move(s)) {}

  ParticleSettings settings;
  bool playOnAwake = false;

  // Starts from the beginning: a fresh burst, then emission at `rate` for `duration`.
  void Play();
  // Ends emission; living particles finish their life unless `clear`.
  void Stop(bool clear = false);
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }

  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a particle now.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Advances the simulation by dt seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

 private:
  void Emit(int count);
  float Random01();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0;
  float emitCarry_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace engine
