#pragma once
// An opponent's physical life: upright under its animation, knocked over by the player
// into a ragdoll with a strong impulse, getting up again, falling when the floor under
// it goes, locked in the lock volume and dying in the kill volume. Dead and at rest,
// it leaves the physics world.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/shared/target_ai.hpp"

namespace engine {
class Animator;
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace game {

class EnemyAIController : public engine::Component {
 public:
  static constexpr float kWalkUpSeconds = 1.2f;
  static constexpr float kDownForceSeconds = 1.5f;
  static constexpr float kSideOffset = 3;
  static constexpr float kSideImpulse = 12;
  static constexpr float kUpImpulse = 132;
  static constexpr float kDownForce = 140;
  static constexpr int kVibrateMs = 40;
  // Dead, the ragdoll counts as at rest once its first body moves less than this
  // over this long.
  static constexpr float kRestMove = 0.05f;
  static constexpr float kRestCheckSeconds = 0.5f;

  struct BoneTransform {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
  };

  engine::Animator* animator = nullptr;
  engine::Rigidbody* rigidBody = nullptr;
  std::vector<engine::Rigidbody*> ragdollRigidBody;
  float timeToResetBones = 0;
  engine::ParticleEffect* BloodShed = nullptr;
  float elapsedResetBonesTime = 0;
  engine::Transform* _transform = nullptr;
  engine::Transform* _hipsBone = nullptr;
  TargetAI targetAI;
  bool isGround = true;
  bool isOnGroud = false;
  bool isDie = false;
  bool isLockDie = false;
  bool isOnCollision = false;
  float timeToWalkUp = 0;
  float timeToAddDownForce = 0;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& info) override;
  void OnTriggerExit(engine::Collider& info) override;

  void CollisionPlayer(engine::Transform& player, engine::ParticleEffect* ImpactEnemy);
  void EnableRagdoll();
  void DisableRagdoll();
  void AlignRotationToHips();
  TargetAI GetTarget();
  engine::Transform& GetTransform() { return _transform ? *_transform : transform(); }
  void GravityCustom();
  void OnGround();
  void OnCollision();
  void RagDollState();
  // Dead, with the ragdoll at rest: the bodies, joints and volumes leave the physics
  // world (nothing it touches counts any more) and the body lies where it stopped.
  void LeaveWorldOnceAtRest();
  bool leftWorld() const { return leftWorld_; }

  // The transform the turn targets are chosen for: the animator's object.
  engine::Transform& BodyTransform();
  // Its place in the level's spawn order, or -1.
  int SpawnIndex() const;
  // The impulse of a knock-over for the direction from the player to the hips.
  static engine::Vector3 KnockImpulse(engine::Vector3 direction);
  // Where the body is: its hips, upright or lying.
  engine::Vector3 HipsPosition() const;

 private:
  void Trace(const char* ev) const;
  bool knocked_ = false;
  bool warnedResetTime_ = false;
  bool RagdollAtRest();
  bool leftWorld_ = false;
  float restClock_ = 0;
  engine::Vector3 restMark_;
  bool hasRestMark_ = false;
};

// On the opponent's hit volume (tagged "Enemy"): leads a contact to its opponent.
class EnemyCollisionDetection : public engine::Component {
 public:
  EnemyAIController* enemyAIController = nullptr;
  void CollisionDetection(engine::Transform& _transform, engine::ParticleEffect* ImpactEnemy);
};

// Whether the object it sits on is inside a ground volume.
class GroundTrigger : public engine::Component {
 public:
  bool isGrounded = true;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
