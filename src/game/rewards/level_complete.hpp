#pragma once
// The level-complete panel: pays the level's cash and moves the progress bar towards the
// next skin of the reward list. The step is stored as the panel opens, before any
// animation; at 100 the skin is earned and can be taken by video (with 180 cash) or
// declined for 90 cash. Every way out loads "MainMenu".
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/rewards/level_reward.hpp"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LevelRewardData;
class RewardNormal;
class TotalCash;

class LevelComplete : public engine::Component {
 public:
  // Every amount the panel pays: the plain reward its claim button binds, the cash that
  // comes with a taken skin, and the cash for declining it.
  static constexpr float kPlainCash = 90;
  static constexpr float kTakeCash = 180;
  static constexpr float kDeclineCash = 90;
  static constexpr double kLoadDelay = 1.5;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 0.25f;
  static constexpr engine::Color kFullColor{1, 235 / 255.0f, 4 / 255.0f, 1};

  const LevelRewardData* levelRewardData = nullptr;
  LevelReward levelReward;
  engine::ui::Image* imgRewrad = nullptr;
  engine::ui::Image* imgRewardProcess = nullptr;
  engine::ui::Text* textProcess = nullptr;
  float processValue = 0;
  float InceaseValue = 0;
  engine::GameObject* RewardNormalPanel = nullptr;
  engine::GameObject* RewardPanel = nullptr;
  engine::GameObject* RewardCompletePanel = nullptr;
  engine::ui::RectTransform* WatchVideoGetAllPanel = nullptr;
  engine::GameObject* Loseit = nullptr;
  RewardNormal* rewardNormal = nullptr;
  engine::Transform* parentCash = nullptr;
  engine::Transform* StartPos = nullptr;
  engine::Transform* StartPosAllRewardComplete = nullptr;
  TotalCash* totalCash = nullptr;
  bool isClickOneTime = false;

  void Awake() override { CheckRewardUnlock(); }
  void Update() override { AnimProcessValue(); }

  void CheckRewardUnlock();
  void GetReWardData();
  void AnimProcessValue();

  void GetCashReward(float amountCash);
  void WatchVideoGetAllReward();
  void AtionGetAllReward();
  void LoadSceneLoseIt();
  void LoadScene();
  engine::Routine waitReward();

  // One reward per level: the wheel asks before it pays. True, and the panel's claims
  // closed, when nothing was taken yet; false once a claim, a skin or an exit was.
  bool TakeForWheel() { return !std::exchange(isClickOneTime, true); }

  // True while levelReward is the entry being earned on this panel.
  bool hasReward() const { return hasReward_; }

 private:
  void ShowEarned();
  bool hasReward_ = false;
};

}  // namespace game
