/*
 * Turns trigger contacts into the player's death or a knocked-over enemy. Both start in
 * OnTriggerEnter, which ignores contacts once isDead is set or the match is won. A knock plays an
 * impact sound, tells the enemy's controller and asks for a praise, which a clock gate may refuse.
 * Sound and praise are both drawn from the stream set up in Awake, so Awake has to run before the
 * first contact.
 */
#include "game/characters/player_collision.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/ui/screen_space.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/characters/ragdoll_enable.hpp"
#include "game/effects/praise_effect.hpp"
#include "game/shared/match_view.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/shared/tags.hpp"

namespace game {
namespace {

using TextType = PraiseEffectText::TextType;

// Told apart from other streams split off the same source.
constexpr uint64_t kEffectsStream = 0x70726169736521ull;

}  // namespace

// The gap counts from construction, so even the first praise has to wait it out.
PlayerCollision::PlayerCollision() : timeGapShowPraise(engine::Clock::Current().UtcTicks()) {}

void PlayerCollision::Awake() {
  SetInstance(this);
  effects_ = random().Split(kEffectsStream);
}

void PlayerCollision::OnTriggerEnter(engine::Collider& info) {
  const MatchView* match = MatchView::instance;
  // A missing MatchView does not block contacts; only a won match does.
  if (isDead || (match && match->won())) return;
  if (info.CompareTag(tags::kDieCollider)) Die();
  if (info.CompareTag(tags::kEnemy) && ManagerJoystick::isOnTouch) KnockOver(info);
}

void PlayerCollision::Die() {
  // Raised first, so a further contact returns at the guard in OnTriggerEnter and the death steps
  // do not run again.
  isDead = true;
  engine::Trace::Emit("death", engine::json::Value::Object({{"who", "player"}}));
  if (BodyCollider) BodyCollider->SetEnabled(false);
  if (ragdollEnable) ragdollEnable->EnableRagdoll();
  if (BloodShed) BloodShed->Play();
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxLose);
  if (auto* camera = CameraFollow::instance) camera->CameraPlayerDie(TargetCamera);
  if (auto* match = MatchView::instance) match->InterAdsShow();
}

void PlayerCollision::KnockOver(engine::Collider& info) {
  // Drawn here even when no SoundManager exists to play it, so the stream advances the same way
  // with or without sound.
  ConvertSound(effects_.Range(1, kImpactSounds + 1));
  auto* detection = info.GetComponent<EnemyCollisionDetection>();
  if (detection && detection->enemyAIController) {
    detection->enemyAIController->CollisionPlayer(transform(), ImpactEnemy);
  }
  GetPraise();
}

bool PlayerCollision::isCanShowPraise() const {
  auto gap = static_cast<int64_t>(kPraiseGapSeconds * engine::Clock::kTicksPerSecond);
  // The comparison is strict: exactly 5 seconds after the last praise is still too early.
  return timeGapShowPraise + gap < engine::Clock::Current().UtcTicks();
}

void PlayerCollision::GetPraise() {
  if (!isCanShowPraise()) return;
  // The gap restarts before anything is shown, so a praise that finds no PraiseEffect uses it up
  // too.
  timeGapShowPraise = engine::Clock::Current().UtcTicks();
  // Stores its pick in praiseText, which the trace and the effect read below.
  RandomPraise();
  engine::Trace::Emit("praise", engine::json::Value::Object(
                                    {{"text", std::string(PraiseEffectText::NameOf(praiseText))}}));
  if (auto* praise = PraiseEffect::instance) praise->PraiseEffectShow(praiseText);
}

TextType PlayerCollision::RandomPraise() {
  praiseText = static_cast<TextType>(effects_.Range(0, PraiseEffectText::kTextTypeCount));
  return praiseText;
}

void PlayerCollision::ConvertSound(int countDown) {
  SoundManager* sound = SoundManager::instance;
  if (!sound) return;
  const engine::AudioClip* clips[kImpactSounds] = {&sound->sfxImpact1, &sound->sfxImpact2,
                                                   &sound->sfxImpact3, &sound->sfxImpact4,
                                                   &sound->sfxImpact5};
  // Numbers count from 1, so 3 plays clips[2], sfxImpact3; anything outside 1 to 5 is silent.
  if (countDown >= 1 && countDown <= kImpactSounds) sound->PlaySoundFx(*clips[countDown - 1]);
}

// A zero vector stands for both a missing EmojiKick and a point that could not be projected.
engine::Vector3 PlayerCollision::ConvertToScreen() const {
  if (!EmojiKick) return {};
  return engine::ui::MainCameraScreenPoint(engine(), EmojiKick->position())
      .value_or(engine::Vector3{});
}

}  // namespace game
