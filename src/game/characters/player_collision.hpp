#pragma once
// What the player's character touches: the kill volume (death, ragdoll, the camera turns
// to the fall, the match is lost) and opponents' hit volumes (knocked over while the
// player steers, with an impact sound and, at most once in 5 seconds, a praise).
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "game/effects/praise_effect_text.hpp"

namespace engine {
class BoxCollider;
class ParticleEffect;
}  // namespace engine

namespace game {

class RagdollEnable;

class PlayerCollision : public engine::Component, public engine::SharedInstance<PlayerCollision> {
 public:
  static constexpr double kPraiseGapSeconds = 5;
  static constexpr int kImpactSounds = 5;

  PlayerCollision();

  engine::BoxCollider* BodyCollider = nullptr;
  engine::Transform* TargetCamera = nullptr;
  RagdollEnable* ragdollEnable = nullptr;
  engine::ParticleEffect* ImpactEnemy = nullptr;
  engine::ParticleEffect* BloodShed = nullptr;
  PraiseEffectText::TextType praiseText = PraiseEffectText::TextType::Perfect;
  engine::Transform* EmojiKick = nullptr;
  bool isDead = false;
  // Local clock moment (clock ticks) of the last praise. Headless runs read a clock
  // that moves with game time, so the gate opens at the same moment on every run.
  int64_t timeGapShowPraise = 0;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& info) override;

  bool isCanShowPraise() const;
  void GetPraise();
  PraiseEffectText::TextType RandomPraise();
  void ConvertSound(int countDown);
  engine::Vector3 ConvertToScreen() const;

 private:
  void Die();
  void KnockOver(engine::Collider& info);

  // The impact sound and the praise draw from here: a stream split off the run's source
  // at Awake, so whether a praise shows never moves the game's own draws.
  engine::Random effects_;
};

}  // namespace game
