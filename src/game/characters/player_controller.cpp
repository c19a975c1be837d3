/*
 * Moves and animates the player in fixed steps, starting once the match has started. Each step
 * turns input into inputX and inputZ, applies the fall, then turns and walks along the world axes.
 * Falling and walking are separate moves of the character mover, and v_velocity carries the
 * falling speed from step to step. The dance and win methods stand outside this step.
 */
#include "game/characters/player_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/character_controller.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/shared/match_view.hpp"

namespace game {

using engine::Vector3;

void PlayerController::Awake() {
  SetInstance(this);
  // Fetched once; if it stays null, ReadInput uses the input axes alone.
  if (auto* match = MatchView::instance) managerJoystick = match->joystick();
  if (animator) animator->SetFloat("Idle", 1);
  if (!characterController)
    engine::Log("PlayerController on '", name(), "': no character mover; it will not move");
}

void PlayerController::Start() {
  // Overwrites whatever the two fields were given before Start.
  moveSpeed = kMoveSpeed;
  gravity = kGravity;
}

void PlayerController::FixedUpdate() {
  const MatchView* match = MatchView::instance;
  if (!match || !match->started()) return;
  if (!match->won()) ReadInput();
  Gravity();
  // inputX and inputZ keep their last values after the win, so this return is what stops the walk.
  if (match->won()) return;
  v_movement = Vector3::right() * inputX + Vector3::forward() * inputZ;
  Move(v_movement);
  if (characterController) characterController->Move(v_movement * moveSpeed * time().deltaTime);
}

void PlayerController::ReadInput() {
  engine::Vector2 joystick = managerJoystick ? managerJoystick->posInput : engine::Vector2{};
  // Each axis falls back on its own: a joystick at (0.5, 0) gives x 0.5 but takes z from
  // "Vertical".
  inputX = joystick.x != 0 ? joystick.x : InputAxis(*this, "Horizontal");
  inputZ = joystick.y != 0 ? joystick.y : InputAxis(*this, "Vertical");
  float strength = std::min(std::sqrt(inputX * inputX + inputZ * inputZ), 1.0f);
  // At rest the last pose value is kept; a strength of 0.5 sets it to 5.
  if (strength != 0) poseValue = strength * 10;
  if (!animator) return;
  animator->SetFloat("Ran", strength);
  animator->SetFloat("Pose", poseValue);
  if (ManagerJoystick::isOnTouch) {
    isStartState = true;
    animator->SetBool("isRunState", true);
    animator->SetBool("PoseState", false);
  } else if (isStartState) {
    animator->SetBool("PoseState", true);
  }
}

void PlayerController::Gravity() {
  float dt = time().deltaTime;
  if (characterController && characterController->isGrounded()) {
    // On the ground the falling speed fades instead of dropping to zero: with dt 0.02, -1 becomes
    // -0.98.
    v_velocity.y += (0 - v_velocity.y) * engine::mathf::Clamp01(dt);
  } else {
    v_velocity.y -= gravity * dt;
  }
  if (characterController) characterController->Move(v_velocity * dt);
}

void PlayerController::Move(Vector3 move) {
  // This is a copy, so shortening it affects the turn and not the walking distance.
  if (move.magnitude() > 1) move = move.normalized();
  Vector3 local = transform().InverseTransformDirection(move);
  // Angle from straight ahead: 0 for forward, about 1.57 for right, and 0 for no input, so a
  // resting player does not turn.
  m_TurnAmount = std::atan2(local.x, local.z);
  m_ForwardAmount = local.z;
  ApplyExtraTurnRotation();
}

void PlayerController::ApplyExtraTurnRotation() {
  // Sideways or backward input clamps to 0 and turns at the stationary speed; by default 0.5 gives
  // 270.
  float f = engine::mathf::Clamp01(m_ForwardAmount);
  float turnSpeed = engine::mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, f);
  // The turn amount is in radians and is used as it is in this product.
  transform().Rotate({0, m_TurnAmount * turnSpeed * time().deltaTime, 0});
}

void PlayerController::PlayDanceState() {
  if (!animator) return;
  animator->SetFloat("DanceValue", static_cast<float>(random().Range(1, 4)));
  animator->SetBool("DanceState", true);
}

void PlayerController::StopDanceState() {
  if (animator) animator->SetBool("DanceState", false);
}

void PlayerController::CharacterWinAction() {
  if (animator) animator->SetEnabled(true);
  transform().SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
  if (!animator) return;
  animator->SetBool("isRunState", false);
  animator->SetBool("PoseState", true);
  animator->SetBool("Win", true);
  // Tenths here, whole numbers in PlayDanceState: a draw of 7 gives 0.7.
  animator->SetFloat("DanceValue", random().Range(0, 11) * 0.1f);
  animator->SetBool("DanceState", true);
}

}  // namespace game
