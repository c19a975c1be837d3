/*
 * Switches an opponent between kinematic bodies under an animator and a free ragdoll, using flags
 * that triggers and knocks set and the physics step reads. CollisionPlayer starts a knock and its
 * timers; FixedUpdate counts them down, AlignRotationToHips brings the root upright and clears
 * isOnCollision, and the next grounded step restores the animation through OnGround. isGround
 * means contact with a ground volume, while isOnGroud means the body is up under its animator and
 * guards both switches. Once isLockDie is set the recovery is no longer reached, and after isDie
 * only the wait for rest remains.
 */
#include "game/characters/enemy_ai_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/characters/emoji_effect.hpp"
#include "game/shared/match_view.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/shared/tags.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void EnemyAIController::Awake() {
  _transform = &transform();
  if (animator && !animator->isHuman()) animator->Rebind();
  _hipsBone = animator ? animator->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr;
  if (!_hipsBone) {
    engine::Log("EnemyAIController on '", name(),
                "': no hips bone under its animator; pushes and get-ups use the root");
  }
  ragdollRigidBody = gameObject().GetComponentsInChildren<engine::Rigidbody>(true);
  // The bodies start kinematic while isOnGroud is still false. The first step with isGround set
  // turns it true through OnGround, and knocked_ being false keeps that from being traced as a
  // get-up.
  DisableRagdoll();
}

void EnemyAIController::FixedUpdate() {
  if (isDie) {
    LeaveWorldOnceAtRest();
    return;
  }
  GravityCustom();
  if (isLockDie) return;
  if (animator) animator->SetFloat("RanState", 1);
  // Only grounded steps reach RagDollState, so timeToWalkUp stands still while a knocked body has
  // no ground under it, and the get-up waits for the floor.
  if (isOnCollision) {
    if (isGround) {
      RagDollState();
    } else {
      OnCollision();
    }
  } else if (isGround) {
    OnGround();
  } else {
    OnCollision();
  }
}

// At rest: asleep, or settled but trembling (ragdolls on the ground often keep a
// slight jitter that stops them sleeping): the first body moved less than kRestMove
// over the last kRestCheckSeconds.
bool EnemyAIController::RagdollAtRest() {
  if (ragdollRigidBody.empty()) return true;
  bool asleep = true;
  for (engine::Rigidbody* body : ragdollRigidBody)
    asleep = asleep && (!body->isActiveAndEnabled() || body->IsSleeping());
  if (asleep) return true;
  restClock_ += time().deltaTime;
  if (restClock_ < kRestCheckSeconds) return false;
  restClock_ = 0;
  Vector3 at = ragdollRigidBody.front()->transform().position();
  // The first check has no mark to compare with and only sets one. A trembling ragdoll therefore
  // needs two periods of 0.5 s, so it counts as at rest about 1 s after death at the earliest.
  bool still = hasRestMark_ && (at - restMark_).magnitude() < kRestMove;
  restMark_ = at;
  hasRestMark_ = true;
  return still;
}

void EnemyAIController::LeaveWorldOnceAtRest() {
  if (leftWorld_ || !RagdollAtRest()) return;
  leftWorld_ = true;
  for (engine::Joint* joint : GetComponentsInChildren<engine::Joint>(true))
    joint->SetEnabled(false);
  for (engine::Rigidbody* body : ragdollRigidBody)
    body->SetEnabled(false);
  for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true))
    collider->SetEnabled(false);
}

void EnemyAIController::GravityCustom() {
  timeToAddDownForce -= time().deltaTime;
  // The timer runs down in each living step, but the pull needs a knock in progress and a body off
  // its feet. A knock sets it to 1.5 s, so the extra 140 downwards shortens the flight that the
  // upward impulse starts and then stops by itself.
  if (isOnCollision && timeToAddDownForce >= 0 && !isOnGroud && rigidBody) {
    rigidBody->AddForce({0, -kDownForce, 0}, engine::ForceMode::Force);
  }
}

void EnemyAIController::OnGround() {
  if (isOnGroud) return;
  isOnCollision = false;
  isOnGroud = true;
  DisableRagdoll();
  if (knocked_) {
    knocked_ = false;
    Trace("getup");
  }
}

void EnemyAIController::OnCollision() {
  // Does nothing when the ragdoll is already loose, so FixedUpdate and the triggers can call it
  // repeatedly.
  if (!isOnGroud) return;
  isOnGroud = false;
  EnableRagdoll();
}

void EnemyAIController::RagDollState() {
  timeToWalkUp -= time().deltaTime;
  if (timeToWalkUp <= 0) AlignRotationToHips();
}

void EnemyAIController::DisableRagdoll() {
  for (engine::Rigidbody* body : ragdollRigidBody)
    body->SetIsKinematic(true);
  if (animator) animator->SetEnabled(true);
}

void EnemyAIController::EnableRagdoll() {
  if (animator) animator->SetEnabled(false);
  for (engine::Rigidbody* body : ragdollRigidBody)
    body->SetIsKinematic(false);
}

Vector3 EnemyAIController::KnockImpulse(Vector3 direction) {
  Vector3 d = direction.normalized();
  // Each side is pushed away from zero by 3 before scaling, so a knock throws the body sideways on
  // both axes even when it comes along one. Direction (3, 0, 4) normalizes to (0.6, 0, 0.8) and
  // gives (43.2, 132, 45.6). A component of exactly 0 takes the negative branch: (0, 0, 1) gives
  // (-36, 132, 48). The height of the direction only shrinks x and z; the upward part is fixed.
  float ax = d.x > 0 ? d.x + kSideOffset : d.x - kSideOffset;
  float az = d.z > 0 ? d.z + kSideOffset : d.z - kSideOffset;
  return {ax * kSideImpulse, kUpImpulse, az * kSideImpulse};
}

Vector3 EnemyAIController::HipsPosition() const {
  return _hipsBone ? _hipsBone->position() : transform().position();
}

void EnemyAIController::CollisionPlayer(engine::Transform& player,
                                        engine::ParticleEffect* ImpactEnemy) {
  // A body already knocked ignores further contacts until its get-up ends, so the timers can't be
  // restarted and the effects don't repeat.
  if (isOnCollision) return;
  timeToWalkUp = kWalkUpSeconds;
  timeToAddDownForce = kDownForceSeconds;
  isOnCollision = true;
  Vector3 hips = HipsPosition();
  Vector3 impulse = KnockImpulse(hips - player.position());
  // The bodies have to leave kinematic mode before the impulse below, since a kinematic body
  // doesn't respond to forces.
  if (isOnGroud) {
    isOnGroud = false;
    EnableRagdoll();
  }
  if (rigidBody) rigidBody->AddForceAtPosition(impulse, hips, engine::ForceMode::Impulse);
  knocked_ = true;
  Trace("knock");
  if (auto* emoji = EmojiEffect::instance) emoji->SpawnEmoji();
  if (ImpactEnemy) ImpactEnemy->Play();
  if (auto* sound = SoundManager::instance) sound->PlayVibrate(kVibrateMs);
}

// Runs once per step after timeToWalkUp has run out, until the elapsed time reaches
// timeToResetBones. The hips' world pose is read first and put back after the root has moved,
// because moving the root would otherwise drag the lying body along. Each step blends from the
// root's current pose with a growing k, so the movement isn't linear, but k = 1 lands exactly on
// height 0. With timeToResetBones 0.5 and steps of 0.02 s, k goes 0.04, 0.08 and so on, for about
// 25 steps.
void EnemyAIController::AlignRotationToHips() {
  engine::Transform& root = GetTransform();
  Vector3 hipsPosition = HipsPosition();
  Quaternion hipsRotation = _hipsBone ? _hipsBone->rotation() : root.rotation();
  if (timeToResetBones <= 0 && !warnedResetTime_) {
    warnedResetTime_ = true;
    engine::Log("EnemyAIController on '", name(), "': timeToResetBones ", timeToResetBones,
                " is not above 0; getting up at once");
  }
  elapsedResetBonesTime += time().deltaTime;
  float t = timeToResetBones > 0 ? elapsedResetBonesTime / timeToResetBones : 1;
  float k = engine::mathf::Clamp01(t);
  // The angle is the number held in y of the local rotation, as the game has it.
  auto upright = [&root] { return Quaternion::AngleAxis(root.localRotation().y, Vector3::up()); };
  root.SetRotation(Quaternion::Lerp(root.rotation(), upright(), k));
  Vector3 p = root.position();
  root.SetPosition(Vector3::Lerp(p, {p.x, 0, p.z}, k));
  if (_hipsBone) _hipsBone->SetPositionAndRotation(hipsPosition, hipsRotation);
  if (t < 1) return;
  // The clock goes back to 0 for the next knock. Clearing isOnCollision makes the next grounded
  // step call OnGround, which turns the animator back on.
  elapsedResetBonesTime = 0;
  isOnCollision = false;
  root.SetRotation(upright());
}

TargetAI EnemyAIController::GetTarget() {
  MatchView* match = MatchView::instance;
  // Without a match the last stored target is returned.
  return match ? match->GetTarget(BodyTransform()) : targetAI;
}

engine::Transform& EnemyAIController::BodyTransform() {
  return animator ? animator->transform() : transform();
}

int EnemyAIController::SpawnIndex() const {
  const MatchView* match = MatchView::instance;
  return match ? match->OpponentIndex(*this) : -1;
}

void EnemyAIController::Trace(const char* ev) const {
  engine::Trace::Emit(ev, engine::json::Value::Object({{"enemy", SpawnIndex()}}));
}

void EnemyAIController::OnTriggerEnter(engine::Collider& info) {
  if (info.CompareTag(tags::kGround)) isGround = true;
  if (info.CompareTag(tags::kDieCollider) && !isDie) {
    // Set before CheckWin, so whatever reads the flag there already sees this death. It also keeps
    // a second touch of a kill volume from repeating the blood, the trace and the win check.
    isDie = true;
    OnCollision();
    if (BloodShed) BloodShed->Play();
    engine::Trace::Emit("death",
                        engine::json::Value::Object({{"who", "enemy"}, {"enemy", SpawnIndex()}}));
    if (auto* match = MatchView::instance) match->CheckWin();
  }
  if (info.CompareTag(tags::kDieTrigger) && !isLockDie) {
    isLockDie = true;
    // The ragdoll is loosened here because FixedUpdate returns on isLockDie before it would reach
    // its own OnCollision call.
    OnCollision();
  }
}

void EnemyAIController::OnTriggerExit(engine::Collider& info) {
  if (info.CompareTag(tags::kGround)) isGround = false;
}

void EnemyCollisionDetection::CollisionDetection(engine::Transform& _transform,
                                                 engine::ParticleEffect* ImpactEnemy) {
  if (enemyAIController) enemyAIController->CollisionPlayer(_transform, ImpactEnemy);
}

void GroundTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(tags::kGround)) isGrounded = true;
}

void GroundTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag(tags::kGround)) isGrounded = false;
}

}  // namespace game
