/*
 * Checks three small character components on their own: the switch between animation and ragdoll,
 * the head that follows the player, and the drop into place at the start. The ragdoll tests call
 * the switch directly and read the body flags, stepping only where physics must act. The other two
 * are left to run over time, with scene objects placed so that the expected angle or height can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters_fixture.hpp"
#include "game/characters/gravity_animation.hpp"
#include "game/characters/head_look_at.hpp"
#include "game/characters/ragdoll_enable.hpp"
#include "opponent_fixture.hpp"

namespace chartest {
namespace {

// A character with an animator, optionally a mover, and two dynamic bodies under its
// ragdoll root (one marked kinematic, which the switch must leave so).
class Ragdoll : public CharactersFixture {
 protected:
  // Tests rely on the order in which the component collects bodies: the hips, as the parent, are
  // Rigidbodies[0] and the leg is Rigidbodies[1]. The flags and references are set while the build
  // scope is still open, so StartRagdoll already counts when the character starts.
  game::RagdollEnable& Make(bool withMover, bool startRagdoll = false) {
    engine::Engine::BuildScope scope(engine);
    GameObject& root = engine.CreateObject("Character");
    GameObject& hips = engine.CreateObject("Hips", &root.transform());
    hips.transform().SetLocalPosition({0, 1, 0});
    hips.AddComponent<engine::BoxCollider>();
    hips.AddComponent<engine::Rigidbody>();
    GameObject& leg = engine.CreateObject("LeftUpperLeg", &hips.transform());
    leg.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    leg.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& ragdoll = root.AddComponent<game::RagdollEnable>();
    ragdoll.Animator = &root.AddComponent<engine::Animator>(SmallEnemyAnimator());
    if (withMover) ragdoll.characterController = &root.AddComponent<engine::CharacterController>();
    ragdoll.RagdollRoot = &hips.transform();
    ragdoll.StartRagdoll = startRagdoll;
    return ragdoll;
  }
};

TEST_F(Ragdoll, CollectsItsPartsAndStartsAnimatedWithBodiesOutOfTheWorld) {
  game::RagdollEnable& r = Make(true);
  ASSERT_EQ(r.Rigidbodies.size(), 2u);
  EXPECT_EQ(r.Colliders.size(), 2u);
  EXPECT_TRUE(r.Animator->enabled());
  EXPECT_TRUE(r.characterController->enabled());
  for (engine::Rigidbody* b : r.Rigidbodies) {
    EXPECT_FALSE(b->detectCollisions());
    EXPECT_FALSE(b->useGravity());
  }
  EXPECT_FALSE(Make(false, true).Animator->enabled()) << "StartRagdoll begins as a ragdoll";
}

TEST_F(Ragdoll, SwitchedOnItKeepsNoMomentumFromTheAnimation) {
  game::RagdollEnable& r = Make(true);
  engine::Rigidbody& hips = *r.Rigidbodies[0];
  Steps(1);
  // Stands for the speed a body picks up while the animation drags it. If the switch kept it, the
  // ragdoll would shoot off at its first step.
  hips.SetVelocity({4, 5, 6});
  hips.SetAngularVelocity({1, 2, 3});
  r.EnableRagdoll();
  EXPECT_EQ(hips.velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(hips.angularVelocity(), Vector3(0, 0, 0));
  EXPECT_TRUE(hips.useGravity());
  EXPECT_TRUE(hips.detectCollisions());
  EXPECT_FALSE(hips.isKinematic());
  EXPECT_TRUE(r.Rigidbodies[1]->isKinematic()) << "the kinematic flag is not touched";
  EXPECT_FALSE(r.Animator->enabled());
  EXPECT_FALSE(r.characterController->enabled());
  Steps(1);
  // One step of gravity from rest gives 9.81 * 0.02 = 0.196 downwards. Any leftover of the 4, 5, 6
  // set above would show here.
  EXPECT_NEAR(hips.velocity().y, -9.81f * 0.02f, 1e-3f);
  EXPECT_NEAR(hips.velocity().x, 0, 1e-4f);

  r.EnableAnimator();
  EXPECT_TRUE(r.Animator->enabled());
  EXPECT_TRUE(r.characterController->enabled());
  EXPECT_FALSE(hips.useGravity());
  EXPECT_FALSE(hips.detectCollisions());
}

TEST_F(Ragdoll, WithoutAMoverOnlyTheAnimationAndTheBodiesSwitch) {
  game::RagdollEnable& r = Make(false);
  // No mover was assigned to the component, so the switch has to work with the animator and bodies
  // alone.
  r.EnableRagdoll();
  EXPECT_FALSE(r.Animator->enabled());
  EXPECT_TRUE(r.Rigidbodies[0]->useGravity());
}

using HeadLook = CharactersFixture;

TEST_F(HeadLook, TurnsTowardsThePlayerAtItsSpeedInRadiansPerSecond) {
  GameObject& player = engine.CreateObject("Player");
  player.SetTag("Player");
  // Straight behind the head, so the full turn is pi radians and takes 3.14 s at one radian a
  // second. After about 2.9 s it stands near 167 degrees; 0.4 s more is enough to finish. The sign
  // is dropped because a half turn may go either way round.
  player.transform().SetPosition({0, 0, -5});
  auto& head = engine.CreateObject("Head").AddComponent<game::HeadLookAt>();
  Steps(1);
  ASSERT_TRUE(head.isGetTargetSuccess);
  float start = std::abs(Yaw(head.transform().rotation()));
  Seconds(1);
  float turned = std::abs(Yaw(head.transform().rotation())) - start;
  EXPECT_NEAR(turned, engine::kRad2Deg, 2.5f) << "one radian in one second";
  Seconds(1.9);
  EXPECT_LT(std::abs(Yaw(head.transform().rotation())), 179) << "half a turn takes pi seconds";
  Seconds(0.4);
  EXPECT_NEAR(std::abs(Yaw(head.transform().rotation())), 180, 0.5f);
}

TEST_F(HeadLook, WithoutAPlayerItNeverTurnsAndAGonePlayerIsLookedUpAgain) {
  auto& idle = engine.CreateObject("Head").AddComponent<game::HeadLookAt>();
  // This step is the head's one search, and there is no player yet. The one created next is not
  // noticed, so the head keeps its rotation.
  Steps(1);
  GameObject& late = engine.CreateObject("Player");
  late.SetTag("Player");
  late.transform().SetPosition({5, 0, 0});
  Seconds(1);
  EXPECT_FALSE(idle.isGetTargetSuccess);
  EXPECT_EQ(idle.transform().rotation(), Quaternion::identity());

  auto& head = engine.CreateObject("Head2").AddComponent<game::HeadLookAt>();
  // Unlike the first head, this one finds a player at its first step, and that success is what
  // lets it search again after the target is destroyed. The new player stands on the other side,
  // so a yaw of -90 rather than 90 proves the change of target. The quarter turn needs 1.57 s of
  // the 3 given.
  Steps(1);
  engine.Destroy(late);
  GameObject& next = engine.CreateObject("Player");
  next.SetTag("Player");
  next.transform().SetPosition({-5, 0, 0});
  Seconds(3);
  EXPECT_NEAR(Yaw(head.transform().rotation()), -90, 1);
}

using Gravity = CharactersFixture;

TEST_F(Gravity, TheFirstFrameTurnsRoundAndSinksIntoPlace) {
  GameObject& anchor = engine.CreateObject("Anchor");
  anchor.transform().SetPosition({2, 1, 3});
  GameObject& o = engine.CreateObject("Character", &anchor.transform());
  // An offset that must vanish: the first frame puts the character over its anchor at x = 2, z = 3
  // and y = 1 + 0.2.
  o.transform().SetLocalPosition({7, 7, 7});
  o.AddComponent<game::GravityAnimation>();
  Steps(1);
  EXPECT_NEAR(std::abs(Yaw(o.transform().localRotation())), 180, 1e-3f);
  Vector3 p = o.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_NEAR(p.y, 1.2f, 1e-4f) << "starts 0.2 above its anchor";
  Seconds(0.36);
  EXPECT_LT(o.transform().position().y, 1.2f);
  EXPECT_GT(o.transform().position().y, -0.1f);
  // The drop ends at -0.1 in world height, not relative to the anchor, which stands at y = 1. By
  // now 0.76 s have passed, and it rests there.
  Seconds(0.4);
  EXPECT_NEAR(o.transform().position().y, -0.1f, 1e-4f);
  EXPECT_NEAR(o.transform().position().x, 2, 1e-4f);
}

}  // namespace
}  // namespace chartest
