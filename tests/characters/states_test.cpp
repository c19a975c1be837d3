/*
 * Exercises the idle, run, dance and pose states of an opponent. Some tests call a state's methods
 * directly, many times over, to see the spread of its random choices; others run whole frames, so
 * that the animator moves between states through its own transitions and crossfades. Targets come
 * from way points that the match controller hands out, and each test adds its way point before it
 * builds the opponent. The flag on the target tells a state whether it was freshly handed out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "game/characters/enemy_states.hpp"
#include "opponent_fixture.hpp"
#include "scenes/character_animators.hpp"

namespace chartest {
namespace {

using game::RunState;
using NextState = RunState::NextState;

// An opponent on the real opponent state machine, with way points for fresh targets.
class States : public OpponentFixture {
 protected:
  void SetUp() override {
    OpponentFixture::SetUp();
    // A new turn ends an idle at once, so it is off by default and the test that needs it switches
    // it on. The controller gets the address of the list, so points added after this line are seen
    // too.
    controller->isNewTurn = false;
    controller->ListWayPoints = &points;
  }
  void WayPoint(Vector3 at) {
    points.push_back(&engine.CreateObject("Point").transform());
    points.back()->SetPosition(at);
  }
  // Replaces the controller that MakeOpponent gave the animator with the one from the scenes, so
  // that transitions and fades behave as they do there.
  game::EnemyAIController& Runner(Vector3 at = {}) {
    game::EnemyAIController& enemy = MakeOpponent(at);
    enemy.animator->SetController(scenes::EnemyAnimatorController());
    return enemy;
  }
  // Whole frames of 1/60 s rather than the fixture's fixed steps, so the rates in these tests are
  // divided by 60.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(1.0 / 60);
  }
  std::vector<engine::Transform*> points;
};

struct ArrivalCase {
  const char* name;
  bool safeTile;
  // The choice made at the previous arrival, which decides the animation when a way point hands on
  // a fresh target.
  NextState before;
  // What may follow, as "dance", "pose", "dance+new", "pose+new", "new".
  std::set<std::string> outcomes;
  std::string rarest;  // an outcome seen about a third of the time (or half), "" if one
};
void PrintTo(const ArrivalCase& c, std::ostream* os) {
  *os << c.name;
}

class Arrival : public States, public ::testing::WithParamInterface<ArrivalCase> {};

// Each trial resets the flags, the height and the previous choice, because a dance or pose
// overwrites them all. The only way point is (3, 0, 3) and the old target (-2, 0, -2), so the
// target alone shows whether a fresh one was taken. The starting height of 0.4 makes it visible
// that a dance or pose sets the opponent down at -0.05.
TEST_P(Arrival, PicksWhatToDoByTheKindOfTarget) {
  const ArrivalCase& k = GetParam();
  WayPoint({3, 0, 3});
  game::EnemyAIController& enemy = Runner();
  engine::Animator& a = *enemy.animator;
  RunState run;
  run.enemyAIController = &enemy;
  std::map<std::string, int> seen;
  const int trials = 600;
  for (int i = 0; i < trials; ++i) {
    a.SetBool("isDanceState", false);
    a.SetBool("isStandPose", false);
    enemy.transform().SetPosition({0, 0.4f, 0});
    run.nextState = k.before;
    enemy.targetAI = {{-2, 0, -2}, k.safeTile, false};
    run.SetNextState(a);
    bool fresh = enemy.targetAI.isNewTurnTarget;
    EXPECT_EQ(fresh, enemy.targetAI.target == Vector3(3, 0, 3));
    std::string what = a.GetBool("isDanceState") ? "dance" : a.GetBool("isStandPose") ? "pose" : "";
    ASSERT_FALSE(a.GetBool("isDanceState") && a.GetBool("isStandPose"));
    if (!what.empty()) {
      EXPECT_FLOAT_EQ(enemy.transform().position().y, -0.05f);
      EXPECT_EQ(what == "dance", run.nextState == NextState::Dance);
    }
    // Joins both results into one label: a pose with a fresh target is "pose+new", a fresh target
    // alone is "new".
    std::string outcome = what + (fresh ? (what.empty() ? "new" : "+new") : "");
    ++seen[outcome];
  }
  std::set<std::string> kinds;
  for (const auto& [outcome, n] : seen)
    kinds.insert(outcome);
  // The sets must match exactly, so an expected outcome that is missing fails as well as an
  // unexpected one.
  EXPECT_EQ(kinds, k.outcomes);
  if (!k.rarest.empty()) {
    double share = static_cast<double>(seen[k.rarest]) / trials;
    // With 600 trials the share varies by about 0.02 (one standard deviation), so 0.07 leaves more
    // than three of them on either side.
    EXPECT_NEAR(share, k.safeTile ? 0.5 : 1.0 / 3, 0.07) << k.rarest;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Arrival,
    ::testing::Values(
        ArrivalCase{"SafeTile", true, NextState::StandPose, {"dance", "pose"}, "dance"},
        ArrivalCase{"SafeTileFromIdle", true, NextState::Idle, {"dance", "pose"}, "pose"},
        // A way point: a third of the time a dance; otherwise a fresh target and the
        // arrival animation the opponent chose last time.
        ArrivalCase{
            "WayPointAfterAPose", false, NextState::StandPose, {"dance", "pose+new"}, "dance"},
        ArrivalCase{
            "WayPointAfterADance", false, NextState::Dance, {"dance", "dance+new"}, "dance"},
        ArrivalCase{"WayPointWhileIdle", false, NextState::Idle, {"dance", "new"}, "dance"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(States, TheRunTurnsAtMost220DegreesASecondAndRunsAtItsSpeed) {
  WayPoint({0, 0, -20});  // straight behind
  game::EnemyAIController& enemy = Runner();
  enemy.animator->SetBool("isIdle", false);
  Frames(16);  // into the run state, past its crossfade
  ASSERT_STREQ(enemy.animator->GetCurrentAnimatorStateInfo().name, "Run");
  // The opponent has already turned and moved while fading in; position and facing are reset so
  // that the turn is measured from 0 degrees.
  enemy.transform().SetPositionAndRotation({0, -0.05f, 0}, Quaternion::identity());
  float yaw = 0;
  Vector3 p = enemy.transform().position();
  // Each frame turns 220 / 60 = 3.67 degrees, so 20 frames reach about 73, well short of the 180
  // where the turn would stop. The run covers 4.5 / 60 = 0.075 units a frame and does not wait for
  // the turn to end.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    float now = std::abs(Yaw(enemy.transform().rotation()));
    EXPECT_NEAR(now - yaw, 220.0f / 60, 0.02f) << "frame " << i;
    yaw = now;
    Vector3 q = enemy.transform().position();
    EXPECT_NEAR((q - p).magnitude(), 4.5f / 60, 1e-3f);
    EXPECT_FLOAT_EQ(q.y, -0.05f);
    p = q;
  }
  Frames(45);  // 180 degrees take 0.82 s; then it faces the target exactly
  EXPECT_NEAR(std::abs(Yaw(enemy.transform().rotation())), 180, 1e-3f);
}

TEST_F(States, AtAStaleTargetTheRunnerStandsAndChoosesNothing) {
  WayPoint({0, 0, 0.5f});
  game::EnemyAIController& enemy = Runner();
  enemy.animator->SetBool("isIdle", false);
  Frames(2);
  // Half a unit away already counts as arrived. With the target marked stale there, the state
  // neither moves nor picks a dance or pose until a new one is handed out.
  enemy.targetAI.isNewTurnTarget = false;
  Vector3 p = enemy.transform().position();
  Frames(30);
  EXPECT_EQ(enemy.transform().position(), p);
  EXPECT_FALSE(enemy.animator->GetBool("isDanceState"));
  EXPECT_FALSE(enemy.animator->GetBool("isStandPose"));
  EXPECT_STREQ(enemy.animator->GetCurrentAnimatorStateInfo().name, "Run");
}

TEST_F(States, ANewTurnTargetWakesADancerWhoTakesAnotherAndRunsAgain) {
  WayPoint({0, 0, 0.3f});
  game::EnemyAIController& enemy = Runner();
  engine::Animator& a = *enemy.animator;
  a.SetBool("isIdle", false);
  Frames(2);
  a.SetBool("isDanceState", true);
  enemy.targetAI.isNewTurnTarget = false;
  Frames(30);  // the fade into the run, then the one into the dance
  ASSERT_STREQ(a.GetCurrentAnimatorStateInfo().name, "Dance");
  float variant = a.GetFloat("DanceState");
  EXPECT_TRUE(variant >= 1 && variant <= 5 && variant == std::floor(variant)) << variant;
  // Moved before GetTarget is called, so the target handed out differs from the spot where the
  // opponent is dancing.
  points[0]->SetPosition({6, 0, 6});
  enemy.targetAI = controller->GetTarget(enemy.transform());  // the turn's hand-out
  Frames(1);
  EXPECT_FALSE(a.GetBool("isDanceState"));
  EXPECT_EQ(enemy.targetAI.target, Vector3(6, 0, 6));
  // At 0.075 units a frame the opponent covers at most 1.5 units here, part of them while still
  // turning, hence the modest 0.5 below.
  Frames(20);
  EXPECT_STREQ(a.GetCurrentAnimatorStateInfo().name, "Run");
  EXPECT_GT(enemy.transform().position().x, 0.5f) << "on its way";
}

TEST_F(States, VariantsAreWholeNumbersAndNeverZero) {
  WayPoint({0, 0, 3});
  game::EnemyAIController& enemy = Runner();
  engine::Animator& a = *enemy.animator;
  game::DanceState dance;
  game::PoseState pose;
  game::IdleState idle;
  std::set<float> dances, poses, idles;
  // Entering a state draws its variant at random. 400 draws make it practically certain that each
  // of the 11 poses appears, so the sets below check both the limits and that no variant is left
  // out.
  for (int i = 0; i < 400; ++i) {
    dance.OnStateEnter(a, {});
    pose.OnStateEnter(a, {});
    idle.OnStateEnter(a, {});
    dances.insert(a.GetFloat("DanceState"));
    poses.insert(a.GetFloat("PoseState"));
    idles.insert(a.GetFloat("IdleState"));
    ASSERT_GE(idle.timeIdle, 0.3f);
    ASSERT_LE(idle.timeIdle, 0.8f);
  }
  EXPECT_EQ(dances, (std::set<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(poses, (std::set<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(idles, (std::set<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(dance.enemyAIController, &enemy);
}

TEST_F(States, TheIdleEndsAfterItsTimeOrAtOnceOnANewTurn) {
  WayPoint({0, 0, 3});
  game::EnemyAIController& enemy = Runner();
  engine::Animator& a = *enemy.animator;
  Frames(1);
  ASSERT_STREQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
  auto* idle = a.GetBehaviour<game::IdleState>();
  float wait = idle->timeIdle;
  // Stops just short of the drawn time: a wait of 0.5 s is 30 frames, and 1 + 28 have run by then.
  // Three more pass the end whichever way the cast rounds.
  Frames(static_cast<int>(wait * 60) - 2);
  EXPECT_TRUE(a.GetBool("isIdle"));
  Frames(3);
  EXPECT_FALSE(a.GetBool("isIdle"));

  a.SetBool("isIdle", true);
  // Far longer than the test runs, so only the new turn can end this idle.
  idle->timeIdle = 10;
  controller->isNewTurn = true;
  idle->OnStateUpdate(a, {});
  EXPECT_FALSE(a.GetBool("isIdle"));
}

}  // namespace
}  // namespace chartest
