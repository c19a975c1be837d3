/*
 * Builds two state machines, one for the player and one for opponents, out of blended clips, named
 * parameters and conditional crossfades. MakePlayer and MakeEnemy declare the parameters, add the
 * states and then join them by the indices AddState returned, so states must exist before their
 * transitions and behaviours. Each graph is built once, on first request, and the same const
 * controller is handed to every caller. Parameters are tied together by their text alone, so a
 * renamed one must change in every condition and blend that uses it.
 */
#include "scenes/character_animators.hpp"

#include "engine/anim/humanoid_clips.hpp"
#include "game/characters/enemy_states.hpp"

namespace scenes {
namespace {

using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorTransition;
using engine::ConditionMode;
using engine::Motion;
namespace clips = engine::clips;

// ---- scene values: crossfades, seconds -------------------------------------------
constexpr float kStartRun = 0.15f;
constexpr float kStopRun = 0.25f;
constexpr float kToPose = 0.2f;
constexpr float kFromPose = 0.12f;
constexpr float kToDance = 0.25f;
constexpr float kFromDance = 0.2f;
constexpr float kEnemyFade = 0.2f;
// Where the jog sits between standing and the full run.
constexpr float kJogAt = 0.4f;

AnimatorCondition If(const char* p) {
  return {ConditionMode::If, p, 0};
}
AnimatorCondition IfNot(const char* p) {
  return {ConditionMode::IfNot, p, 0};
}

// The fade is the length of the crossfade into the state, in seconds. The source state is not part
// of the transition; it is given when the transition is added.
AnimatorTransition To(int state, float fade, std::vector<AnimatorCondition> when) {
  AnimatorTransition t;
  t.destination = state;
  t.duration = fade;
  t.conditions = std::move(when);
  return t;
}

// Clips placed at first, first + 1, ...: an integer parameter picks one.
Motion Numbered(const char* parameter, int first, const std::vector<engine::ClipPtr>& list) {
  // Positions start at first, not at zero: with first = 1 a list of three sits at 1, 2 and 3, and
  // a parameter of 2 picks list[1].
  std::vector<Motion::Child> children;
  for (size_t i = 0; i < list.size(); ++i)
    children.push_back({static_cast<float>(first + static_cast<int>(i)), list[i]});
  return Motion::Blend(parameter, std::move(children));
}

std::shared_ptr<const AnimatorController> MakePlayer() {
  auto c = std::make_shared<AnimatorController>("Player");
  c->AddFloat("Idle");
  c->AddFloat("Ran");
  c->AddFloat("Pose");
  c->AddBool("isRunState");
  c->AddBool("PoseState");
  c->AddFloat("DanceValue");
  c->AddBool("DanceState");
  c->AddBool("Win");
  int idle = c->AddState("Idle", Motion::Blend("Idle", {{0, clips::Idle(2)}, {1, clips::Idle(0)}}));
  // At Ran = 0 this plays the same standing clip as the Idle state does at Idle = 1, so the two
  // states meet in one pose.
  int run = c->AddState(
      "Run",
      Motion::Blend("Ran", {{0, clips::Idle(0)}, {kJogAt, clips::Jog()}, {1, clips::Run()}}));
  // "Pose" is ten times the last strength of the stick: 0 .. 10.
  int pose = c->AddState("Pose", Motion::Blend("Pose", {{0, clips::Pose(4)},
                                                        {3.3f, clips::Pose(1)},
                                                        {6.6f, clips::Pose(10)},
                                                        {10, clips::Pose(0)}}));
  // DanceValue is read on two scales: 1, 2 or 3 here, but 0, 0.5 or 1 in WinDance. A value of 1
  // means the first clip here and the last one there, so whoever sets it must know which dance
  // follows.
  int dance = c->AddState(
      "Dance", Numbered("DanceValue", 1, {clips::Dance(5), clips::Dance(6), clips::Dance(7)}));
  int win = c->AddState("WinDance", Motion::Blend("DanceValue", {{0, clips::WinDance(0)},
                                                                 {0.5f, clips::WinDance(1)},
                                                                 {1, clips::WinDance(2)}}));
  // Both of these can start from any state. They ask for opposite values of Win, so no setting of
  // the parameters meets both lists in full.
  c->AddAnyStateTransition(To(win, kToDance, {If("Win"), If("DanceState")}));
  c->AddAnyStateTransition(To(dance, kToDance, {If("DanceState"), IfNot("Win")}));
  // The way out of a dance depends on isRunState, so a character already moving goes straight to
  // Run without passing through Idle.
  c->AddTransition(dance, To(idle, kFromDance, {IfNot("DanceState"), IfNot("isRunState")}));
  c->AddTransition(dance, To(run, kFromDance, {IfNot("DanceState"), If("isRunState")}));
  // The winning dance ends on Win alone and goes to Idle even if isRunState is set; Idle's own
  // transition then leads on to Run.
  c->AddTransition(win, To(idle, kFromDance, {IfNot("Win")}));
  c->AddTransition(idle, To(run, kStartRun, {If("isRunState")}));
  // Apart from the dances, Pose is entered only from Run. It returns there when PoseState clears,
  // or goes to Idle when isRunState does.
  c->AddTransition(run, To(pose, kToPose, {If("PoseState")}));
  c->AddTransition(run, To(idle, kStopRun, {IfNot("isRunState")}));
  c->AddTransition(pose, To(run, kFromPose, {IfNot("PoseState")}));
  c->AddTransition(pose, To(idle, kStopRun, {IfNot("isRunState")}));
  return c;
}

std::shared_ptr<const AnimatorController> MakeEnemy() {
  auto c = std::make_shared<AnimatorController>("Enemy");
  c->AddFloat("RanState");
  c->AddBool("isDanceState");
  c->AddBool("isStandPose");
  // Never set true by the game: the opponent idles once, when it appears or gets up.
  c->AddBool("isIdle", true);
  // The three selectors start at 1 because the lists below are numbered from 1; zero would lie
  // before the first clip.
  c->AddFloat("DanceState", 1);
  c->AddFloat("PoseState", 1);
  c->AddFloat("IdleState", 1);
  // The order is the numbering: IdleState 1 to 4 are the idles and 5 is the ready stance.
  // Inserting a clip shifts the later numbers.
  std::vector<engine::ClipPtr> idles = {clips::Idle(0), clips::Idle(1), clips::Idle(2),
                                        clips::Idle(3), clips::ReadyStance()};
  std::vector<engine::ClipPtr> dances, poses;
  // Dance clips 0 to 4 become DanceState 1 to 5; the player's graph uses clips 5 to 7, so the two
  // sides do not share dances.
  for (int i = 0; i < 5; ++i)
    dances.push_back(clips::Dance(i));
  for (int i = 0; i < clips::kPoseCount; ++i)
    poses.push_back(clips::Pose(i));
  int idle = c->AddState("Idle", Numbered("IdleState", 1, idles));
  int run = c->AddState(
      "Run",
      Motion::Blend("RanState", {{0, clips::Idle(0)}, {0.5f, clips::Jog()}, {1, clips::Run()}}));
  int dance = c->AddState("Dance", Numbered("DanceState", 1, dances));
  int pose = c->AddState("Pose", Numbered("PoseState", 1, poses));
  // Behaviours are attached by state index, so each turn behaviour goes with the animation state
  // it is paired with here.
  c->AddBehaviour<game::IdleState>(idle);
  c->AddBehaviour<game::RunState>(run);
  c->AddBehaviour<game::DanceState>(dance);
  c->AddBehaviour<game::PoseState>(pose);
  // No transition leads back to Idle, and Dance and Pose are reached only through Run, so Run is
  // the hub once isIdle has been cleared.
  c->AddTransition(idle, To(run, kEnemyFade, {IfNot("isIdle")}));
  c->AddTransition(run, To(dance, kEnemyFade, {If("isDanceState")}));
  c->AddTransition(run, To(pose, kEnemyFade, {If("isStandPose")}));
  c->AddTransition(dance, To(run, kEnemyFade, {IfNot("isDanceState")}));
  c->AddTransition(pose, To(run, kEnemyFade, {IfNot("isStandPose")}));
  return c;
}

}  // namespace

// A function-local static is initialised once, even if several threads make the first call
// together. Callers share the graph and cannot change it through the const pointer.
std::shared_ptr<const AnimatorController> PlayerAnimatorController() {
  static const std::shared_ptr<const AnimatorController> controller = MakePlayer();
  return controller;
}

std::shared_ptr<const AnimatorController> EnemyAnimatorController() {
  static const std::shared_ptr<const AnimatorController> controller = MakeEnemy();
  return controller;
}

}  // namespace scenes
