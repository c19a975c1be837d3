/*
 * Gathers the physics parts under RagdollRoot in Awake, then puts the character into one of two
 * opposite states. EnableRagdoll gives the bones to physics and switches off the animator and the
 * mover, and EnableAnimator reverses that. Both loop over the lists filled in Awake, so parts
 * added later are not switched.
 */
#include "game/characters/ragdoll_enable.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {

void RagdollEnable::Awake() {
  if (RagdollRoot) {
    engine::GameObject& root = RagdollRoot->gameObject();
    Rigidbodies = root.GetComponentsInChildren<engine::Rigidbody>(true);
    Joints = root.GetComponentsInChildren<engine::Joint>(true);
    Colliders = root.GetComponentsInChildren<engine::Collider>(true);
  } else {
    engine::Log("RagdollEnable on '", name(),
                "': no RagdollRoot; only the animation and the mover switch");
  }
  if (StartRagdoll) {
    EnableRagdoll();
  } else {
    EnableAnimator();
  }
}

void RagdollEnable::EnableRagdoll() {
  if (Animator) Animator->SetEnabled(false);
  for (engine::Rigidbody* body : Rigidbodies) {
    // Clearing both velocities lets the body fall from rest, without speed left over from before
    // the switch.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->SetDetectCollisions(true);
    body->SetUseGravity(true);
  }
  for (engine::Joint* joint : Joints)
    joint->SetSuspended(false);
  // The mover goes off with the animation, so it does not compete with the falling bodies.
  if (characterController) characterController->SetEnabled(false);
}

void RagdollEnable::EnableAnimator() {
  if (Animator) Animator->SetEnabled(true);
  for (engine::Rigidbody* body : Rigidbodies) {
    body->SetDetectCollisions(false);
    body->SetUseGravity(false);
  }
  // The animation poses the bones: nothing for the joints to hold.
  for (engine::Joint* joint : Joints)
    joint->SetSuspended(true);
  if (characterController) characterController->SetEnabled(true);
}

}  // namespace game
