#pragma once
// The player's character: each physics step it reads the joystick (or the input axes),
// drives the animation parameters, applies gravity, turns towards the input and walks
// through the character mover. After the win only gravity acts.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class ManagerJoystick;

class PlayerController : public engine::Component, public engine::SharedInstance<PlayerController> {
 public:
  static constexpr float kMoveSpeed = 6;
  static constexpr float kGravity = 5;

  engine::CharacterController* characterController = nullptr;
  engine::Animator* animator = nullptr;
  ManagerJoystick* managerJoystick = nullptr;
  bool isStartState = false;
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  float inputX = 0;
  float inputZ = 0;
  engine::Vector3 posMove{};
  engine::Vector3 v_movement{};
  engine::Vector3 v_velocity{};
  float moveSpeed = 0;
  float gravity = 0;
  float poseValue = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void PlayDanceState();
  void StopDanceState();
  void CharacterWinAction();
  void Move(engine::Vector3 move);
  void Gravity();
  void ApplyExtraTurnRotation();

 private:
  void ReadInput();
};

}  // namespace game
