/*
 * Declares four animator states that hold little themselves: the target and its new-turn flag live
 * in the EnemyAIController, which the run, dance and pose states look up on entry. They must
 * therefore be entered before they are updated.
 */
#pragma once
// An opponent's turn, as behaviours on the states of its animator: run to the target,
// then dance or strike a pose there until a new target comes, or stand idle a moment.
#include "engine/anim/state_machine_behaviour.hpp"

namespace engine {
class Animator;
}

namespace game {

class EnemyAIController;

class RunState : public engine::StateMachineBehaviour {
 public:
  // The numbers matter, because RandomState casts a drawn integer to this type.
  enum class NextState { StandPose = 0, Dance = 1, Idle = 2 };
  static constexpr float kSpeed = 4.5f;
  // Measured in three dimensions, so a height difference to the target counts too.
  static constexpr float kArriveDistance = 1;
  // A half turn takes about 0.8 seconds at this rate.
  static constexpr float kTurnDegreesPerSecond = 220;
  // Also the height to which the dance and the pose lift an animator that is below zero.
  static constexpr float kRunHeight = -0.05f;

  float speed = 0;
  EnemyAIController* enemyAIController = nullptr;
  NextState nextState = NextState::StandPose;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;

  void SetNextState(engine::Animator& animator);
  void AlignToMove(engine::Animator& animator);
  void RandomState();
};

class DanceState : public engine::StateMachineBehaviour {
 public:
  EnemyAIController* enemyAIController = nullptr;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void ActionNewTurn(engine::Animator& animator);
};

class PoseState : public engine::StateMachineBehaviour {
 public:
  EnemyAIController* enemyAIController = nullptr;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void ActionNewTurn(engine::Animator& animator);
};

class IdleState : public engine::StateMachineBehaviour {
 public:
  // Seconds left to stand; drawn again on each entry.
  float timeIdle = 0;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info) override;
  void IdleStateCountDown(engine::Animator& animator);
};

}  // namespace game
