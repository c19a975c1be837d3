/*
 * Drives an opponent's running, dancing, posing and idling from animator callbacks. The run moves
 * the animator's object to the target held in EnemyAIController; once it has arrived and
 * isNewTurnTarget is set, it picks a dance, a pose or another target. Dance and pose wait for that
 * same flag, then clear their animator bool and fetch a new target. Idle uses no target and ends
 * by its timer or a new turn.
 */
#include "game/characters/enemy_states.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/shared/match_view.hpp"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

// A fresh target for the opponent, when the match is there to give one.
void NewTarget(EnemyAIController* enemy, engine::Animator& animator) {
  MatchView* match = MatchView::instance;
  // Without a match the opponent keeps the target it had.
  if (enemy && match) enemy->targetAI = match->GetTarget(animator.transform());
}

void SetHeight(engine::Transform& t, float y) {
  Vector3 p = t.position();
  t.SetPosition({p.x, y, p.z});
}

// The shared per-frame work of the dance and the pose: wake on a new target.
void WakeOnNewTurn(EnemyAIController* enemy, engine::Animator& animator, const char* flag) {
  engine::Transform& t = animator.transform();
  if (t.position().y < 0) SetHeight(t, RunState::kRunHeight);
  if (!enemy || !enemy->targetAI.isNewTurnTarget) return;
  // Cleared before NewTarget, which replaces the whole targetAI: clearing it afterwards would wipe
  // the flag of the fresh target. Clearing it at all makes the wake happen once, even when no
  // match is there to give a target.
  enemy->targetAI.isNewTurnTarget = false;
  animator.SetBool(flag, false);
  NewTarget(enemy, animator);
}

}  // namespace

void RunState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  enemyAIController = animator.GetComponent<EnemyAIController>();
  NewTarget(enemyAIController, animator);
  speed = kSpeed;
}

void RunState::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  if (!enemyAIController) return;
  TargetAI& target = enemyAIController->targetAI;
  // The distance is taken in all three axes, so a target's height counts towards arriving. Once
  // near enough, the opponent stays put until isNewTurnTarget is set.
  float d = Vector3::Distance(animator.transform().position(), target.target);
  if (d > kArriveDistance) {
    AlignToMove(animator);
  } else if (target.isNewTurnTarget) {
    target.isNewTurnTarget = false;
    SetNextState(animator);
  }
}

void RunState::AlignToMove(engine::Animator& animator) {
  engine::Transform& t = animator.transform();
  float dt = animator.deltaTime();
  Vector3 target = enemyAIController->targetAI.target;
  Vector3 p = t.position();
  // The height is left out, so the body turns about the vertical only and doesn't tilt towards a
  // target above or below it.
  Vector3 v = Vector3(target.x - p.x, 0, target.z - p.z).normalized();
  Quaternion look = Quaternion::LookRotation(v, Vector3::up());
  Quaternion q = t.rotation();
  // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
  // turn. The cap at 1 keeps rounding from pushing acos out of its domain.
  float c = std::min(std::abs(Quaternion::Dot(q, look)), 1.0f);
  if (c > 0.999999f) {
    t.SetRotation(look);
  } else {
    // The angle between the rotations in degrees: c = 0.7071 gives acos 45 degrees, doubled to 90.
    // If the step allows 9 degrees, the slerp below covers 9 / 90 = 0.1 of the way, which keeps
    // the turning speed constant.
    float a = std::acos(c) * 2 * 57.29578f;
    t.SetRotation(
        a == 0 ? look : Quaternion::Slerp(q, look, std::min(1.0f, kTurnDegreesPerSecond * dt / a)));
  }
  Vector3 to = target - p;
  float step = speed * dt;
  float sqr = to.sqrMagnitude();
  // A step that would reach or pass the target lands on it, so the body can't swing back and forth
  // around it. The test for 0 also avoids a division by zero below.
  if (sqr == 0 || (step >= 0 && sqr <= step * step)) {
    p = target;
  } else {
    p += to / std::sqrt(sqr) * step;
  }
  // Whatever height the move gave is dropped for the running height.
  t.SetPosition({p.x, kRunHeight, p.z});
}

void RunState::RandomState() {
  nextState =
      static_cast<NextState>(enemyAIController ? enemyAIController->random().Range(0, 2) : 0);
}

void RunState::SetNextState(engine::Animator& animator) {
  if (!enemyAIController) return;
  // On a right target the opponent rolls its next state. On a wrong one it dances in one case of
  // three and otherwise asks for another target.
  if (enemyAIController->targetAI.isRightTarget) {
    RandomState();
  } else if (animator.random().Range(0, 3) == 0) {
    nextState = NextState::Dance;
  } else {
    NewTarget(enemyAIController, animator);
  }
  switch (nextState) {
    case NextState::Dance:
      animator.SetBool("isDanceState", true);
      SetHeight(animator.transform(), kRunHeight);
      break;
    case NextState::StandPose:
      animator.SetBool("isStandPose", true);
      SetHeight(animator.transform(), kRunHeight);
      break;
    case NextState::Idle:
      break;
  }
}

void DanceState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  enemyAIController = animator.GetComponent<EnemyAIController>();
  // Draws a whole number from 1 to 5, passed as a float for the animator to choose the dance by.
  animator.SetFloat("DanceState", static_cast<float>(animator.random().Range(1, 6)));
}

void DanceState::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  ActionNewTurn(animator);
}

void DanceState::ActionNewTurn(engine::Animator& animator) {
  WakeOnNewTurn(enemyAIController, animator, "isDanceState");
}

void PoseState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  enemyAIController = animator.GetComponent<EnemyAIController>();
  // Draws from 1 to 11, as 12 is exclusive.
  animator.SetFloat("PoseState", static_cast<float>(animator.random().Range(1, 12)));
}

void PoseState::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  ActionNewTurn(animator);
}

void PoseState::ActionNewTurn(engine::Animator& animator) {
  WakeOnNewTurn(enemyAIController, animator, "isStandPose");
}

void IdleState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  timeIdle = animator.random().Range(0.3f, 0.8f);
  animator.SetFloat("IdleState", static_cast<float>(animator.random().Range(1, 6)));
}

void IdleState::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  const MatchView* match = MatchView::instance;
  if (match && match->newTurn()) animator.SetBool("isIdle", false);
  IdleStateCountDown(animator);
}

void IdleState::IdleStateCountDown(engine::Animator& animator) {
  timeIdle -= animator.deltaTime();
  // timeIdle starts between 0.3 and 0.8 s, so an idle stays short even when no new turn cuts it
  // off.
  if (timeIdle <= 0) animator.SetBool("isIdle", false);
}

}  // namespace game
