/*
 * Builds whole characters from the registered templates and lets them act in a small arena with a
 * floor and two volumes below it. The player is not spawned by the tests: the match controller
 * creates it during the first step, so its tests step once before they touch it. Opponents are
 * spawned by path, given time to land, then hit through CollisionPlayer with a bare object as the
 * player. From there the physics and the opponent's own logic decide whether it gets up or dies.
 */
#include <gtest/gtest.h>

#include "characters_fixture.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/ragdoll.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/gravity_animation.hpp"
#include "game/characters/player_collision.hpp"
#include "game/characters/player_controller.hpp"
#include "game/characters/ragdoll_enable.hpp"
#include "game/characters/root_follow_hips.hpp"
#include "scenes/character_templates.hpp"
#include "scenes/game_assets.hpp"

namespace chartest {
namespace {

using TypePlayer = game::PlayerPrefsManager::TypePlayer;

// The character templates (without art) on a floor like the arena's: its common
// ground collider tagged "Ground", the lock and kill volumes below it. The match controller
// places the starting skin's character at the origin at its first frame.
class Templates : public CharactersFixture {
 protected:
  // The templates must be registered before the first step, because that is when the match
  // controller creates the player from one. The two volumes are far wider than the floor, so a
  // body knocked sideways off the edge still falls into them.
  void SetUp() override {
    CharactersFixture::SetUp();
    auto& assets = engine.CreateObject("Assets").AddComponent<scenes::GameAssets>();
    scenes::RegisterCharacterTemplates(engine, assets);
    Floor({8, 0.7f, 8});
    Volume("DieTrigger", {0, -2.8f, 0}, {100, 0.8f, 100});
    Volume("DieCollider", {0, -4.5f, 0}, {100, 2, 100});
  }
  GameObject& Spawn(const std::string& path, Vector3 at) {
    GameObject* o = engine.Instantiate(path, at, Quaternion::identity());
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

TEST_F(Templates, ThePlayerCarriesItsMoverAnimatorRagdollAnchorsAndEffects) {
  Steps(1);
  ASSERT_NE(controller->Player, nullptr);
  GameObject& player = *controller->Player;
  EXPECT_EQ(player.name(), "Player");
  EXPECT_TRUE(player.CompareTag("Player"));
  // From here on the name means the player's own component and hides the fixture's match
  // controller.
  auto* controller = player.GetComponent<game::PlayerController>();
  auto* contacts = player.GetComponent<game::PlayerCollision>();
  ASSERT_TRUE(controller && contacts);
  EXPECT_EQ(controller->characterController, player.GetComponent<engine::CharacterController>());
  ASSERT_NE(controller->animator, nullptr);
  EXPECT_TRUE(controller->animator->isHuman());
  EXPECT_TRUE(controller->animator->HasParameter("DanceValue"));
  game::RagdollEnable* ragdoll = contacts->ragdollEnable;
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_EQ(ragdoll->Rigidbodies.size(), 11u);
  for (engine::Rigidbody* b : ragdoll->Rigidbodies) {
    // Falling bodies must not be kinematic, since the switch leaves that flag alone. Until then
    // they take no part in collisions.
    EXPECT_FALSE(b->isKinematic()) << "the player's ragdoll falls once switched on";
    EXPECT_FALSE(b->detectCollisions());
  }
  engine::Transform* hips = controller->animator->GetBoneTransform(engine::HumanBodyBones::Hips);
  EXPECT_TRUE(contacts->TargetCamera->IsChildOf(*hips)) << "the camera follows the fall";
  EXPECT_TRUE(contacts->BodyCollider && contacts->EmojiKick && contacts->ImpactEnemy &&
              contacts->BloodShed);
  EXPECT_NE(player.GetComponent<game::GravityAnimation>(), nullptr);
}

// Animated, the player's bones are where the animation puts them; its joints hold
// nothing then. Switched to the ragdoll, a knock sideways takes the whole body along.
TEST_F(Templates, ThePlayersRagdollHoldsTogetherOnceSwitchedOn) {
  Steps(1);
  ASSERT_NE(controller->Player, nullptr);
  auto* contacts = controller->Player->GetComponent<game::PlayerCollision>();
  ASSERT_TRUE(contacts && contacts->ragdollEnable);
  game::RagdollEnable& ragdoll = *contacts->ragdollEnable;
  // Ten joints for eleven bodies are just enough to link them all into one tree with a single
  // root.
  ASSERT_EQ(ragdoll.Joints.size(), 10u);
  for (engine::Joint* joint : ragdoll.Joints)
    EXPECT_TRUE(joint->suspended());
  engine::Animator& animator = *ragdoll.Animator;
  engine::Transform& hips = *animator.GetBoneTransform(engine::HumanBodyBones::Hips);
  engine::Transform& head = *animator.GetBoneTransform(engine::HumanBodyBones::Head);
  // This is the lower-leg bone, not the foot itself, so the length below runs from the hips to
  // that bone.
  engine::Transform& foot = *animator.GetBoneTransform(engine::HumanBodyBones::LeftLowerLeg);
  // Both lengths are taken from the animated pose, before the switch, and serve as the measure for
  // the ragdoll afterwards.
  float neck = Vector3::Distance(hips.position(), head.position());
  float leg = Vector3::Distance(hips.position(), foot.position());
  ragdoll.EnableRagdoll();
  Steps(1);
  // Only the hips are pushed. The head and the leg can follow only through the joints, so lengths
  // within 0.1 after 20 steps show that the joints are active again.
  hips.gameObject().GetComponent<engine::Rigidbody>()->AddForce({6, 2, 0},
                                                                engine::ForceMode::VelocityChange);
  Vector3 start = hips.position();
  Steps(20);
  EXPECT_GT(Vector3::Distance(hips.position(), start), 0.3f) << "knocked";
  EXPECT_NEAR(Vector3::Distance(hips.position(), head.position()), neck, 0.1f);
  EXPECT_NEAR(Vector3::Distance(hips.position(), foot.position()), leg, 0.1f);
}

TEST_F(Templates, AKnockedOpponentFliesLandsAndGetsUpWhereItLanded) {
  GameObject& root = Spawn(scenes::EnemyTemplatePath(TypePlayer::Common, 2), {2.5f, 0, -1});
  auto* enemy = root.GetComponent<game::EnemyAIController>();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->ragdollRigidBody.size(), 11u);
  EXPECT_GT(enemy->timeToResetBones, 0);
  // Gives the opponent time to settle: the test needs it on the ground before the hit.
  Steps(10);
  ASSERT_TRUE(enemy->isOnGroud);
  GameObject& player = engine.CreateObject("Player");
  // One unit behind the opponent along z, so the knock sends it towards +z.
  player.transform().SetPosition({2.5f, 0, -2});
  enemy->CollisionPlayer(player.transform(), nullptr);
  float highest = 0;
  // The peak is tracked step by step over half a second, since a single reading could miss the top
  // of the flight.
  for (int i = 0; i < 25; ++i) {
    Steps(1);
    highest = std::max(highest, enemy->_hipsBone->position().y);
  }
  EXPECT_GT(highest, 1.1f) << "it flies";
  Seconds(4);
  EXPECT_EQ(Count("getup"), 1);
  EXPECT_TRUE(enemy->isOnGroud);
  EXPECT_TRUE(enemy->animator->enabled());
  Vector3 at = root.transform().position();
  EXPECT_GT(at.z, -0.4f) << "it got up away from where it was hit, pushed along +z";
  // Distance from the spawn point (2.5, -1) on the ground plane, which also counts any drift to
  // the side.
  EXPECT_GT(Vector2(at.x - 2.5f, at.z + 1).magnitude(), 0.8f);
  Vector3 hips = enemy->_hipsBone->position();
  // The ragdoll moves the hips away from the root. To get up in place the root has to be brought
  // to the hips, or the character would jump back to where it was hit.
  EXPECT_LT(Vector2(at.x - hips.x, at.z - hips.z).magnitude(), 0.3f) << "standing over its hips";
}

TEST_F(Templates, AnOpponentOffTheFloorFallsIntoTheKillVolumeAndIsCountedOnce) {
  controller->AmountEnemy = 2;
  // Spawned near the edge with the player one unit behind it, so the same knock towards +z carries
  // it past the floor.
  GameObject& root = Spawn(scenes::EnemyTemplatePath(TypePlayer::Rare, 3), {2, 0, 3.6f});
  auto* enemy = root.GetComponent<game::EnemyAIController>();
  Steps(5);
  GameObject& player = engine.CreateObject("Player");
  player.transform().SetPosition({2, 0, 2.6f});
  enemy->CollisionPlayer(player.transform(), nullptr);
  Seconds(4);
  EXPECT_TRUE(enemy->isDie);
  EXPECT_TRUE(enemy->isLockDie);
  // A ragdoll has many bodies that can enter the volume one after another. The count going from 2
  // to exactly 1, with one death, shows that the first contact locks out the rest.
  EXPECT_EQ(controller->AmountEnemy, 1);
  EXPECT_EQ(Count("death"), 1);
  EXPECT_EQ(Count("getup"), 0);
}

}  // namespace
}  // namespace chartest
