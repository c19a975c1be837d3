/*
 * Checks what happens when the player touches an opponent's hit volume or a kill volume, and which
 * impact sound a number plays. The tests call OnTriggerEnter themselves instead of letting bodies
 * overlap, then read fields and count the collected trace events. The fixture holds the wall clock
 * still, so a test that depends on the praise gate moves it by hand. The contact tests run one
 * step first, so that Start comes before the first contact.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/clock.hpp"
#include "game/characters/player_collision.hpp"
#include "game/characters/ragdoll_enable.hpp"
#include "game/shared/sound_manager.hpp"
#include "opponent_fixture.hpp"

namespace chartest {
namespace {

// The player's contacts with a ragdoll switch and a body collider, an opponent and
// its hit volume, and the level-failed panel the loss opens.
class Contacts : public OpponentFixture {
 protected:
  // The base SetUp must come first, because it creates the controller that receives the panel
  // here. The panel starts inactive, so finding it active later means the loss opened it.
  void SetUp() override {
    OpponentFixture::SetUp();
    failed = &engine.CreateObject("LevelFailed");
    failed->SetActive(false);
    controller->LevelFailed = failed;
  }
  game::PlayerCollision& Player() {
    engine::Engine::BuildScope scope(engine);
    GameObject& root = engine.CreateObject("Player");
    root.SetTag("Player");
    auto& mover = root.AddComponent<engine::CharacterController>();
    auto& animator = root.AddComponent<engine::Animator>(SmallEnemyAnimator());
    auto& ragdoll = root.AddComponent<game::RagdollEnable>();
    ragdoll.Animator = &animator;
    ragdoll.characterController = &mover;
    auto& contacts = root.AddComponent<game::PlayerCollision>();
    contacts.ragdollEnable = &ragdoll;
    GameObject& body = engine.CreateObject("BodyCollider", &root.transform());
    contacts.BodyCollider = &body.AddComponent<engine::BoxCollider>();
    contacts.BloodShed = &root.AddComponent<engine::ParticleEffect>();
    return contacts;
  }
  // An opponent 1 unit ahead of the player with its hit volume.
  engine::Collider& HitVolume(game::EnemyAIController& enemy) {
    // As a child of the opponent the volume moves with it, and enemyAIController leads from the
    // touched object back to the opponent to push.
    GameObject& hit = engine.CreateObject("HitVolume", &enemy.transform());
    hit.SetTag("Enemy");
    auto& volume = hit.AddComponent<engine::CapsuleCollider>();
    volume.SetIsTrigger(true);
    hit.AddComponent<game::EnemyCollisionDetection>().enemyAIController = &enemy;
    return volume;
  }
  // Moves the wall clock only: no frame runs, so game time and physics stay where they are.
  void AdvanceClock(double seconds) { engine.clock().Advance(seconds); }

  GameObject* failed = nullptr;
};

TEST_F(Contacts, NoPushWithoutAFingerOnTheJoystick) {
  game::PlayerCollision& player = Player();
  game::EnemyAIController& enemy = MakeOpponent({0, 0, 1});
  engine::Collider& hit = HitVolume(enemy);
  Steps(1);
  // Ten seconds is well past the 5 s praise gate, so the missing praise has to come from the
  // finger being off the joystick.
  AdvanceClock(10);
  player.OnTriggerEnter(hit);
  EXPECT_FALSE(enemy.isOnCollision);
  EXPECT_EQ(Count("praise"), 0) << "nothing at all happens";
  game::ManagerJoystick::isOnTouch = true;
  player.OnTriggerEnter(hit);
  EXPECT_TRUE(enemy.isOnCollision);
  EXPECT_EQ(Count("knock"), 1);
  EXPECT_GT(enemy.rigidBody->velocity().z, 0) << "pushed away from the player";
}

TEST_F(Contacts, PraiseComesAtMostOnceInFiveSecondsOfTheWallClock) {
  game::PlayerCollision& player = Player();
  game::EnemyAIController& enemy = MakeOpponent({0, 0, 1});
  engine::Collider& hit = HitVolume(enemy);
  Steps(1);
  game::ManagerJoystick::isOnTouch = true;
  auto created = player.timeGapShowPraise;
  // Counted from creation, 4.9 s is too early, 5.0 s still is because the comparison is strict,
  // and 5.01 s passes. That praise closes the gate again, so 4 s after it nothing shows, and 5.5 s
  // after it the second praise does.
  AdvanceClock(4.9);
  player.OnTriggerEnter(hit);
  EXPECT_TRUE(enemy.isOnCollision) << "pushed all the same";
  EXPECT_EQ(Count("praise"), 0) << "the gate is closed for 5 s after creation";
  AdvanceClock(0.1);
  EXPECT_FALSE(player.isCanShowPraise()) << "exactly 5 s is not past the gate";
  AdvanceClock(0.01);
  player.OnTriggerEnter(hit);
  EXPECT_EQ(Count("praise"), 1);
  EXPECT_GT(player.timeGapShowPraise, created);
  AdvanceClock(4);
  player.OnTriggerEnter(hit);
  EXPECT_EQ(Count("praise"), 1);
  AdvanceClock(1.5);
  player.OnTriggerEnter(hit);
  EXPECT_EQ(Count("praise"), 2);
  int type = static_cast<int>(player.praiseText);
  EXPECT_GE(type, 0);
  EXPECT_LT(type, game::PraiseEffectText::kTextTypeCount);
}

TEST_F(Contacts, TheKillVolumeEndsThePlayerOnceAndOpensTheLevelFailedPanel) {
  game::PlayerCollision& player = Player();
  game::EnemyAIController& enemy = MakeOpponent({0, 0, 1});
  engine::Collider& hit = HitVolume(enemy);
  Steps(1);
  controller->isStart = true;
  engine::Collider& kill = Tagged("DieCollider");
  player.OnTriggerEnter(kill);
  EXPECT_TRUE(player.isDead);
  EXPECT_FALSE(player.BodyCollider->enabled());
  EXPECT_FALSE(player.ragdollEnable->Animator->enabled());
  EXPECT_FALSE(player.ragdollEnable->characterController->enabled());
  EXPECT_TRUE(player.BloodShed->isPlaying());
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(Count("lose"), 1);
  player.OnTriggerEnter(kill);
  EXPECT_EQ(Count("death"), 1);
  // With a finger down this contact would push the opponent of a living player, so only death is
  // left to stop it.
  game::ManagerJoystick::isOnTouch = true;
  AdvanceClock(10);
  player.OnTriggerEnter(hit);
  EXPECT_FALSE(enemy.isOnCollision) << "the dead push nobody";
}

TEST_F(Contacts, AfterTheWinTheKillVolumeIsIgnored) {
  game::PlayerCollision& player = Player();
  Steps(1);
  controller->isWon = true;
  player.OnTriggerEnter(Tagged("DieCollider"));
  EXPECT_FALSE(player.isDead);
  EXPECT_FALSE(failed->activeSelf());
}

TEST_F(Contacts, ImpactSoundsAreNumberedOneToFive) {
  auto& audio = *engine.systems.audio;
  engine::SoundSamples beep;
  beep.samples.assign(441, 1000);
  auto& sound = engine.CreateObject("SoundManager").AddComponent<game::SoundManager>();
  sound.SoundFx = &sound.gameObject().AddComponent<engine::AudioSource>();
  // Holds the addresses of the manager's fields, so the loop fills the fields themselves. The
  // index counts from 0 and the names from 1: k = 2 sets sfxImpact3.
  engine::AudioClip* clips[] = {&sound.sfxImpact1, &sound.sfxImpact2, &sound.sfxImpact3,
                                &sound.sfxImpact4, &sound.sfxImpact5};
  for (int k = 0; k < 5; ++k)
    *clips[k] = audio.AddClip("sfxImpact" + std::to_string(k + 1), beep);
  game::PlayerCollision& player = Player();
  std::vector<std::string> played;
  for (int k : {-1, 0, 1, 3, 5, 6}) {
    player.ConvertSound(k);
    std::string clip;
    // The last sound event wins, and clip stays empty if there was none. Clearing the events after
    // each call keeps one call's clip from being read as the next one's.
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == "sound") clip = e.Find("clip")->AsString();
    }
    played.push_back(clip);
    events.clear();
  }
  EXPECT_EQ(played,
            (std::vector<std::string>{"", "", "sfxImpact1", "sfxImpact3", "sfxImpact5", ""}));
}

}  // namespace
}  // namespace chartest
