/*
 * Picks the next skin to earn, animates the progress towards it and pays out the player's choice
 * before the next level loads. CheckRewardUnlock finds the entry and GetReWardData stores the new
 * progress at once; AnimProcessValue then only moves the display up to the stored value and calls
 * ShowEarned at 100. The claim methods share isClickOneTime with the wheel, so a claim closes the
 * others.
 */
#include "game/rewards/level_complete.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/cash_effect.hpp"
#include "game/rewards/level_reward_data.hpp"
#include "game/rewards/next_level.hpp"
#include "game/rewards/number_text.hpp"
#include "game/rewards/reward_normal.hpp"
#include "game/rewards/spin_controller.hpp"
#include "game/rewards/wallet.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

using Status = PlayerPrefsManager::Status;

void Play(engine::AudioClip SoundManager::*clip) {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->*clip);
}

// Cuts the decimals instead of rounding, so 99.9 prints as "99%" and 100 appears only when it is
// reached.
std::string Percent(float value) {
  return std::to_string(static_cast<long long>(std::trunc(value))) + "%";
}

// The status slot of an unlocked skin holds the skin's own id, so the stored value is compared
// with the id, not with a flag.
bool IsUnlocked(const LevelReward& r) {
  return ManagerData::GetPlayerStatus(r.PlayerType, r.id, Status::Unlocked) == r.id;
}

}  // namespace

void LevelComplete::CheckRewardUnlock() {
  const std::vector<LevelReward> none;
  const std::vector<LevelReward>& list = levelRewardData ? levelRewardData->ListRewardData : none;
  int index = ManagerData::CurrentRewardIndex();
  // Without this a negative index would turn into a huge size_t below, the loop would not run and
  // the panel would be hidden as if the list were finished.
  if (index < 0) {
    engine::Log("reward: stored CurrentRewardIndex ", index, " is below 0; reading it as 0");
    index = 0;
  }
  // Skips skins that are unlocked already and stores each step: from index 2 with entries 2 and 3
  // unlocked, it stores 3, then 4, and stays at 4. Past the end of the list the reward panel is
  // hidden.
  for (; static_cast<size_t>(index) < list.size(); ManagerData::CurrentRewardIndex(++index)) {
    levelReward = list[index];
    if (!IsUnlocked(levelReward)) {
      hasReward_ = true;
      GetReWardData();
      return;
    }
  }
  if (RewardPanel) RewardPanel->SetActive(false);
}

void LevelComplete::GetReWardData() {
  if (imgRewrad) imgRewrad->sprite = levelReward.spriteReward;
  if (imgRewardProcess) imgRewardProcess->sprite = levelReward.spriteReward;
  // processValue keeps the old progress for the display while the new one goes to storage: with 40
  // stored and a step of 25, the bar starts at 40 and 65 is saved.
  float p = ManagerData::ProcessRewardValue();
  processValue = p;
  InceaseValue = levelReward.processValue;
  if (imgRewardProcess) imgRewardProcess->SetFillAmount(p / 100);
  if (textProcess) textProcess->text = NumberText(p);
  float stored = p + levelReward.processValue;
  ManagerData::ProcessRewardValue(stored);
  if (stored >= 100 && rewardNormal) rewardNormal->DisableButton();
}

void LevelComplete::AnimProcessValue() {
  if (!hasReward_) return;
  float s = ManagerData::ProcessRewardValue();
  // Also keeps ShowEarned from running twice: it stores 0, and from then on the shown value is
  // never below the stored one.
  if (processValue >= s) return;
  processValue += InceaseValue * time().deltaTime;
  if (imgRewardProcess) imgRewardProcess->SetFillAmount(processValue / 100);
  // The stored value may pass 100, as 90 plus 25 gives 115, so the running text is capped.
  if (textProcess) textProcess->text = Percent(std::min(std::trunc(processValue), 100.0f));
  if (processValue < s) return;
  if (textProcess) textProcess->text = Percent(s);
  if (s >= 100) ShowEarned();
}

void LevelComplete::ShowEarned() {
  if (RewardNormalPanel) RewardNormalPanel->SetActive(false);
  if (RewardCompletePanel) RewardCompletePanel->SetActive(true);
  if (imgRewardProcess) {
    engine::Transform& t = imgRewardProcess->transform();
    engine::tween::Scale(t, kPulseScale, kPulseSeconds).OnComplete([&t] {
      engine::tween::Scale(t, 1.0f, kPulseSeconds);
    });
  }
  // The stored index and progress move on here, before the player chooses, so a declined skin is
  // not offered again by this list. levelReward keeps the skin for AtionGetAllReward.
  ManagerData::SetPlayerStatus(levelReward.PlayerType, levelReward.id, Status::NewItem,
                               levelReward.id);
  ManagerData::ProcessRewardValue(0);
  ManagerData::CurrentRewardIndex(ManagerData::CurrentRewardIndex() + 1);
  if (textProcess) {
    textProcess->text = "100%";
    textProcess->color = kFullColor;
  }
}

void LevelComplete::GetCashReward(float amountCash) {
  if (isClickOneTime) return;
  isClickOneTime = true;
  // One reward per level: the wheel beside the claim stops and takes no spin.
  if (auto* wheel =
          rewardNormal ? dynamic_cast<SpinController*>(rewardNormal->spinController) : nullptr)
    wheel->Stop();
  Play(&SoundManager::sfxClick);
  CashEffect::Pay(StartPos, parentCash, CashSource::LevelComplete, amountCash, totalCash);
  StartCoroutine(waitReward());
}

void LevelComplete::WatchVideoGetAllReward() {
  Play(&SoundManager::sfxClick);
  // isClickOneTime is left alone until the reward runs, so an ad that is not ready leaves the
  // other choices open.
  RewardAfterAd(*this, &LevelComplete::AtionGetAllReward, WatchVideoGetAllPanel);
}

void LevelComplete::AtionGetAllReward() {
  if (isClickOneTime) return;
  // Checked before the flag is set, so a refused call does not close the panel's other claims.
  if (!hasReward_) {
    engine::Log("reward: no earned skin on this panel to take");
    return;
  }
  isClickOneTime = true;
  if (Loseit) engine().Destroy(*Loseit);
  Loseit = nullptr;
  Play(&SoundManager::sfxUnlockSkin);
  CashEffect::Pay(StartPosAllRewardComplete, parentCash, CashSource::LevelComplete, kTakeCash,
                  totalCash);
  ManagerData::CurrentPlayer(levelReward.id);
  ManagerData::SetPlayerType(levelReward.PlayerType);
  ManagerData::SetPlayerStatus(levelReward.PlayerType, levelReward.id, Status::Unlocked,
                               levelReward.id);
  if (auto* analytics = AnalyticsController::instance) {
    analytics->SkinUnlock(AnalyticsController::UnlockType::watch_video, levelReward.PlayerType,
                          levelReward.id);
  }
  ManagerData::CountUnlocked(ManagerData::CountUnlocked() + 1);
  StartCoroutine(waitReward());
}

void LevelComplete::LoadSceneLoseIt() {
  isClickOneTime = true;
  Play(&SoundManager::sfxClick);
  Wallet::Earn(CashSource::LoseIt, kDeclineCash);
  LoadNextLevel(engine());
}

void LevelComplete::LoadScene() {
  isClickOneTime = true;
  LoadNextLevel(engine());
}

engine::Routine LevelComplete::waitReward() {
  // The cash pictures need 0.5 s to gather and 0.3 s to fly, so the 1.5 s wait lets them land
  // before the scene changes.
  co_await engine::WaitForSeconds(kLoadDelay);
  isClickOneTime = true;
  LoadNextLevel(engine());
}

}  // namespace game
