/*
 * Swings the needle, keeps reward matched to the zone under it, and pays that reward after an ad.
 * Update runs until isClickOneTime is set; then GetCashReward leads through the ad to
 * DoActionGetCashReward, which pays and starts the wait for the next level.
 */
#include "game/rewards/spin_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/cash_effect.hpp"
#include "game/rewards/level_complete.hpp"
#include "game/rewards/next_level.hpp"
#include "game/rewards/number_text.hpp"
#include "game/shared/sound_manager.hpp"

namespace game {

const SpinZone* SpinController::ZoneOf(float z) {
  for (const SpinZone& zone : kZones) {
    if (zone.Contains(z)) return &zone;
  }
  return nullptr;
}

void SpinController::Update() {
  if (isClickOneTime) return;
  // Beyond 90 degrees either way there is no zone, so the last reward and speed stay in force
  // until the needle is back on the arc.
  if (const SpinZone* zone = ZoneOf(Zvalue)) {
    reward = zone->amount;
    value = zone->speed;
  }
  if (textRewardCash) textRewardCash->text = NumberText(reward);
  if (Zvalue < -kTurnAngle) {
    direction = -1;
  } else if (Zvalue > kTurnAngle) {
    direction = 1;
  }
  // A direction of 1 lowers the angle: from 0 at 180 degrees per second, a 0.02 s frame gives
  // -3.6.
  Zvalue -= value * direction * time().deltaTime;
  if (arrow) arrow->transform().SetLocalEulerAngles({0, 0, Zvalue});
}

void SpinController::GetCashReward() {
  if (isClickOneTime) return;
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
  // Stopping before the ad freezes reward at the amount the player saw and blocks a second press.
  Stop();
  WatchVideoGetReward();
}

void SpinController::WatchVideoGetReward() {
  RewardAfterAd(*this, &SpinController::DoActionGetCashReward, ButtonSpin);
}

void SpinController::DoActionGetCashReward() {
  // A claim taken while the wheel's ad was on its way was the panel's one reward.
  auto* complete = gameObject().GetComponentInParent<LevelComplete>();
  if (complete && !complete->TakeForWheel()) return;
  CashEffect::Pay(StartPos, parentCash, CashSource::SpinWheel, reward, totalCash);
  StartCoroutine(waitReward());
}

engine::Routine SpinController::waitReward() {
  co_await engine::WaitForSeconds(kLoadDelay);
  LoadNextLevel(engine());
}

}  // namespace game
