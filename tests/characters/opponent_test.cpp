/*
 * Covers an opponent's life: standing, knocked over, getting up, falling, locked and dead. Physics
 * steps drive the state changes, while contacts are reported by calling CollisionPlayer,
 * OnTriggerEnter and OnTriggerExit directly. An opponent starts off the ground and needs one step
 * to stand, so the tests run that step before acting on it. Most of the checks use a single body
 * without gravity, which makes velocities exact; the last test builds a jointed ragdoll that
 * really falls, to see when it leaves the physics world.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/joint.hpp"
#include "engine/physics/ragdoll.hpp"
#include "opponent_fixture.hpp"
#include "support/humanoid_rig.hpp"

namespace chartest {
namespace {

using game::EnemyAIController;

struct KnockCase {
  const char* name;
  Vector3 direction;  // from the player to the hips
  Vector3 impulse;
};
// GoogleTest finds this function by the argument's type and uses it to print the parameter by name
// instead of as raw bytes.
void PrintTo(const KnockCase& c, std::ostream* os) {
  *os << c.name;
}

class KnockImpulse : public ::testing::TestWithParam<KnockCase> {};

// Each horizontal part is the direction's part moved 3 away from zero (zero counting as
// not positive), times 12; the upward part is always 132.
TEST_P(KnockImpulse, FollowsTheSignsOfTheDirection) {
  // The impulse is computed by a static function from the direction alone, so these cases need no
  // engine.
  Vector3 j = EnemyAIController::KnockImpulse(GetParam().direction);
  EXPECT_NEAR(j.x, GetParam().impulse.x, 1e-3f);
  EXPECT_NEAR(j.y, GetParam().impulse.y, 1e-3f);
  EXPECT_NEAR(j.z, GetParam().impulse.z, 1e-3f);
}

// The direction is normalised first: (3, 0, -4) becomes (0.6, 0, -0.8), giving 3.6 x 12 = 43.2 and
// -3.8 x 12 = -45.6. Height counts in the length, so (0, 2, 2) leaves 0.707 for z. A tiny vector
// is treated like zero and gives -36 both ways.
INSTANTIATE_TEST_SUITE_P(
    Directions, KnockImpulse,
    ::testing::Values(KnockCase{"PlusX", {1, 0, 0}, {48, 132, -36}},
                      KnockCase{"PlusZ", {0, 0, 1}, {-36, 132, 48}},
                      KnockCase{"MinusX", {-1, 0, 0}, {-48, 132, -36}},
                      KnockCase{"Unnormalised", {3, 0, -4}, {43.2f, 132, -45.6f}},
                      KnockCase{"WithHeight", {0, 2, 2}, {-36, 132, (0.70710678f + 3) * 12}},
                      KnockCase{"Zero", {0, 0, 0}, {-36, 132, -36}},
                      KnockCase{"Tiny", {1e-6f, 0, 1e-6f}, {-36, 132, -36}}),
    [](const auto& info) { return std::string(info.param.name); });

using Opponent = OpponentFixture;

TEST_F(Opponent, AKnockOverSwitchesToTheRagdollAndPushesTheHipsAwayFromThePlayer) {
  EnemyAIController& enemy = MakeOpponent({0, 0, 0}, 2);
  Steps(1);
  ASSERT_TRUE(enemy.isOnGroud);
  ASSERT_TRUE(enemy.rigidBody->isKinematic());
  GameObject& player = engine.CreateObject("Player");
  // At the height of the hips and 1 unit to their left, so the direction is exactly (1, 0, 0) and
  // the impulse is (48, 132, -36).
  player.transform().SetPosition({-1, 0.75f, 0});
  auto& impact = player.AddComponent<engine::ParticleEffect>();
  enemy.CollisionPlayer(player.transform(), &impact);
  EXPECT_TRUE(enemy.isOnCollision);
  EXPECT_FALSE(enemy.isOnGroud);
  EXPECT_FALSE(enemy.animator->enabled());
  EXPECT_FALSE(enemy.rigidBody->isKinematic());
  EXPECT_FLOAT_EQ(enemy.timeToWalkUp, 1.2f);
  EXPECT_FLOAT_EQ(enemy.timeToAddDownForce, 1.5f);
  EXPECT_TRUE(impact.isPlaying());
  Vector3 v = enemy.rigidBody->velocity();
  // An impulse changes velocity by impulse over mass; with a mass of 2 that is (24, 66, -18).
  EXPECT_NEAR(v.x, 48 / 2.0f, 1e-3f);
  EXPECT_NEAR(v.y, 132 / 2.0f, 1e-3f);
  EXPECT_NEAR(v.z, -36 / 2.0f, 1e-3f);

  enemy.CollisionPlayer(player.transform(), &impact);  // before getting up: ignored
  EXPECT_EQ(enemy.rigidBody->velocity(), v);
  EXPECT_EQ(Count("knock"), 1);
}

TEST_F(Opponent, GetsUpAfterOnePointTwoSecondsOnTheGroundThenBlendsThenStands) {
  EnemyAIController& enemy = MakeOpponent();
  Steps(1);
  // Turned away on purpose, so that ending near a yaw of 0 shows that getting up sets a new
  // heading.
  enemy.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject& player = engine.CreateObject("Player");
  enemy.CollisionPlayer(player.transform(), nullptr);
  int steps = 0;
  // The blend timer leaving zero marks the end of the wait. The limit of 200 steps keeps a broken
  // countdown from looping forever.
  while (enemy.elapsedResetBonesTime == 0 && steps < 200) {
    Steps(1);
    ++steps;
  }
  EXPECT_NEAR(steps, 60, 1) << "1.2 s of physics steps on the ground";
  EXPECT_TRUE(enemy.isOnCollision);
  // The loop's last step already counted towards the blend, so this makes 15 steps or 0.30 s, just
  // under the 0.31 s limit. The next step reaches 0.32 s. A limit between two steps keeps rounding
  // from deciding the result.
  Steps(14);
  EXPECT_TRUE(enemy.isOnCollision) << "still blending for timeToResetBones";
  EXPECT_FALSE(enemy.animator->enabled());
  Steps(1);
  EXPECT_FALSE(enemy.isOnCollision);
  EXPECT_EQ(enemy.elapsedResetBonesTime, 0);
  EXPECT_NEAR(Yaw(enemy.transform().rotation()), 0, 1.0f) << "upright, facing about forward";
  EXPECT_NEAR(enemy.transform().position().y, 0, 1e-5f);
  EXPECT_EQ(Count("getup"), 0);
  // The end of the blend and standing up are separate steps: the animator returns and the getup
  // event is recorded one step after isOnCollision clears.
  Steps(1);
  EXPECT_TRUE(enemy.isOnGroud);
  EXPECT_TRUE(enemy.animator->enabled());
  EXPECT_TRUE(enemy.rigidBody->isKinematic());
  EXPECT_EQ(Count("getup"), 1);
}

TEST_F(Opponent, OffTheGroundItKeepsFallingAndTheDownForceLastsOnePointFiveSeconds) {
  EnemyAIController& enemy = MakeOpponent();
  Steps(1);
  enemy.OnTriggerExit(Tagged("Ground"));
  GameObject& player = engine.CreateObject("Player");
  player.transform().SetPosition({0, 0.75f, -1});
  enemy.CollisionPlayer(player.transform(), nullptr);
  float before = enemy.rigidBody->velocity().y;
  Steps(1);
  float after = enemy.rigidBody->velocity().y;
  // Gravity is off for this body, so the change comes from the down force alone: -140 / 10 x 0.02
  // = -0.28.
  EXPECT_NEAR(after - before, -140 / 10.0f * 0.02f, 1e-3f);
  // With the step before, this makes 81 steps or 1.62 s, past the 1.5 s for which the down force
  // lasts.
  Steps(80);
  EXPECT_FLOAT_EQ(enemy.timeToWalkUp, 1.2f) << "the get-up countdown waits for the ground";
  before = enemy.rigidBody->velocity().y;
  Steps(5);
  EXPECT_NEAR(enemy.rigidBody->velocity().y, before, 1e-4f) << "no more down force";
}

TEST_F(Opponent, AnUprightOpponentThatLosesTheGroundCollapsesAtTheNextStep) {
  EnemyAIController& enemy = MakeOpponent();
  EXPECT_FALSE(enemy.isOnGroud);
  Steps(1);
  EXPECT_TRUE(enemy.isOnGroud) << "the first step inside the ground stands it up";
  enemy.OnTriggerExit(Tagged("Ground"));
  // Leaving the ground is only noted by the trigger call; the switch to the ragdoll waits for the
  // next physics step.
  EXPECT_TRUE(enemy.animator->enabled());
  Steps(1);
  EXPECT_FALSE(enemy.isOnGroud);
  EXPECT_FALSE(enemy.animator->enabled());
  EXPECT_FALSE(enemy.rigidBody->isKinematic());
  enemy.OnTriggerEnter(Tagged("Ground"));
  Steps(1);
  EXPECT_TRUE(enemy.isOnGroud) << "a falling ragdoll that finds ground stands again";
  EXPECT_EQ(Count("getup"), 0) << "only a knocked-over opponent gets up";
}

TEST_F(Opponent, TheKillVolumeCountsEachOpponentOnce) {
  controller->AmountEnemy = 2;
  EnemyAIController& first = MakeOpponent();
  EnemyAIController& second = MakeOpponent({3, 0, 0});
  Steps(1);
  engine::Collider& kill = Tagged("DieCollider");
  first.OnTriggerEnter(kill);
  // The repeated contact must not lower AmountEnemy again, or the win would come with one opponent
  // still alive.
  first.OnTriggerEnter(kill);
  EXPECT_TRUE(first.isDie);
  EXPECT_FALSE(first.animator->enabled());
  EXPECT_TRUE(first.BloodShed->isPlaying());
  EXPECT_EQ(controller->AmountEnemy, 1);
  EXPECT_FALSE(controller->isWon);
  // Set to a known value so that an opponent still acting would show by changing it. The ground
  // contact after it tempts the dead one to stand up.
  first.animator->SetFloat("RanState", 0);
  first.OnTriggerEnter(Tagged("Ground"));
  Steps(100);
  EXPECT_FLOAT_EQ(first.animator->GetFloat("RanState"), 0) << "the dead do nothing";
  EXPECT_FALSE(first.isOnGroud);
  // The second opponent is locked first and then killed: a lock does not keep it from being
  // counted, and its death brings the count to 0 and the win.
  second.OnTriggerEnter(Tagged("DieTrigger"));
  second.OnTriggerEnter(kill);
  EXPECT_EQ(controller->AmountEnemy, 0);
  EXPECT_TRUE(controller->isWon);
  EXPECT_EQ(Count("death"), 2);
}

TEST_F(Opponent, ALockedOpponentStopsActingButStillFeelsTheDownForce) {
  EnemyAIController& enemy = MakeOpponent();
  Steps(1);
  GameObject& player = engine.CreateObject("Player");
  player.transform().SetPosition({0, 0.75f, -1});
  enemy.CollisionPlayer(player.transform(), nullptr);
  enemy.OnTriggerEnter(Tagged("DieTrigger"));
  enemy.OnTriggerEnter(Tagged("DieTrigger"));
  EXPECT_TRUE(enemy.isLockDie);
  enemy.animator->SetFloat("RanState", 0);
  float before = enemy.rigidBody->velocity().y;
  Steps(1);
  EXPECT_LT(enemy.rigidBody->velocity().y, before);
  // Three seconds on the ground are well over the 1.2 s wait plus the blend, so an opponent
  // without the lock would be standing by now.
  Steps(150);
  EXPECT_FLOAT_EQ(enemy.animator->GetFloat("RanState"), 0);
  EXPECT_TRUE(enemy.isOnCollision) << "never gets up";
  EXPECT_FALSE(enemy.animator->enabled());
}

// An opponent with a ragdoll of a few bones and its own trigger volume, as in a match.
class RagdollOpponent : public OpponentFixture {
 protected:
  EnemyAIController& Make() {
    engine::Engine::BuildScope scope(engine);
    GameObject& root = engine.CreateObject("Enemy");
    // The empty name stands for the root, and bones without a parent hang from it. A parent must
    // come before its children in the rig table, because looking up a name not yet made yields a
    // null parent.
    std::map<std::string, engine::Transform*> made{{"", &root.transform()}};
    for (const test_support::RigBone& b : test_support::kHumanoidRig) {
      GameObject& bone = engine.CreateObject(b.name, made[b.parent ? b.parent : ""]);
      bone.transform().SetLocalPosition(b.local);
      made[b.name] = &bone.transform();
    }
    // Runs once the bones exist, since it makes the ragdoll's bodies and joints from the hierarchy
    // under the root.
    engine::BuildRagdoll(root.transform());
    auto& volume = root.AddComponent<engine::CapsuleCollider>();
    volume.SetIsTrigger(true);
    volume.SetCenter({0, 0.5f, 0});
    auto& enemy = root.AddComponent<EnemyAIController>();
    enemy.animator = &root.AddComponent<engine::Animator>(SmallEnemyAnimator());
    enemy.timeToResetBones = 0.3f;
    return enemy;
  }
  engine::PhysicsWorld& world() { return *engine::PhysicsWorld::Of(engine); }
};

// Dead and at rest, an opponent touches nothing that counts: its bodies, joints and
// volume leave the world and it lies where it stopped. Still moving, or only locked,
// it stays.
TEST_F(RagdollOpponent, TheDeadLeaveThePhysicsWorldOnceAtRestAndNothingOfThemIsLeft) {
  struct Case {
    const char* what;
    const char* volume;
    bool floor;
    bool leaves;
  };
  // Leaving takes both death and rest. The second case is dead but has no floor to come to rest
  // on; the third comes to rest but is merely locked.
  const Case cases[] = {{"dead on the floor", "DieCollider", true, true},
                        {"dead, falling", "DieCollider", false, false},
                        {"locked on the floor", "DieTrigger", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a floor an empty object takes its place, so the clean-up at the end of the loop is
    // the same for each case.
    GameObject& floor = c.floor ? Floor() : engine.CreateObject("Nothing");
    engine::Collider& hit = Tagged(c.volume);
    Steps(1);
    // Counted before the opponent exists, so this is the number to which the world must return
    // once a dead one has left.
    int others = world().objectCount();
    EnemyAIController& enemy = Make();
    Steps(1);
    ASSERT_GT(world().constraintCount(), 0);
    // More than one extra object proves that ragdoll bodies joined the world along with the
    // trigger volume.
    ASSERT_GT(world().objectCount(), others + 1);
    int withEnemy = world().objectCount();

    enemy.OnTriggerEnter(hit);
    // Half a second is too short to come to rest, so even the dead must still be in the world.
    Steps(25);
    EXPECT_EQ(world().objectCount(), withEnemy) << "still falling";
    Seconds(6);
    engine::Transform& hips = enemy.ragdollRigidBody.front()->transform();
    Vector3 lying = hips.position();
    EXPECT_LT(lying.y, 0.6f) << "fell over";
    // One comparison serves both outcomes: above 0 with a floor, below 0 without.
    EXPECT_EQ(lying.y > 0, c.floor) << "on the floor, or far below";
    Steps(50);
    if (c.leaves) {
      EXPECT_TRUE(enemy.leftWorld());
      EXPECT_EQ(world().objectCount(), others);
      EXPECT_EQ(world().constraintCount(), 0);
      for (auto* part : enemy.GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(part->enabled());
      for (auto* joint : enemy.GetComponentsInChildren<engine::Joint>(true))
        EXPECT_FALSE(joint->enabled());
      // Compared exactly with the position from 50 steps earlier, as hips without a body in the
      // world have nothing left to move them.
      EXPECT_EQ(hips.position(), lying) << "lies where it stopped";
    } else {
      EXPECT_FALSE(enemy.leftWorld());
      EXPECT_EQ(world().objectCount(), withEnemy);
    }
    engine.Destroy(enemy.gameObject());
    engine.Destroy(floor);
    engine.Destroy(hit.gameObject());
    // A frame runs before the count so the destroyed objects are gone. A leftover body would also
    // upset the next case's numbers.
    Steps(1);
    EXPECT_EQ(world().objectCount(), 0) << "nothing dangles";
  }
}

}  // namespace
}  // namespace chartest
