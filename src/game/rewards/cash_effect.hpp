#pragma once
// Every cash reward goes through CashReward: the amount is booked in the wallet at once,
// then ten cash pictures burst out from a start point, fly together into the
// counter, and the counter shows the new total. One reward plays at a time; a second
// takes over the list of the first.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "game/rewards/wallet.hpp"

namespace game {

class TotalCash;

class CashEffect : public engine::Component, public engine::SharedInstance<CashEffect> {
 public:
  static constexpr int kPictures = 10;
  // Half the burst's spread on each axis, in reference units of the panel.
  static constexpr float kBurstSpread = 160;
  static constexpr float kBurstSeconds = 0.4f;
  static constexpr double kGatherDelay = 0.5;
  static constexpr float kFlySeconds = 0.3f;

  engine::Prefab PrefabCash;
  std::vector<engine::Ref<engine::GameObject>> ListCashClone;

  void Awake() override;

  void CashReward(engine::Vector3 originPos, engine::Transform& parentCash,
                  engine::Transform& targetCash, engine::Vector3 localScale, CashSource source,
                  float amount, TotalCash* totalCash);
  // A reward through the shared instance from start, flying into parentCash at scale
  // kRewardScale; without an instance (or without the transforms) the cash is still
  // booked, with a log line.
  static void Pay(engine::Transform* start, engine::Transform* parentCash, CashSource source,
                  float amount, TotalCash* totalCash);
  static constexpr float kRewardScale = 1.2f;

  // amount is not used: the booking happened in CashReward.
  engine::Routine CashRewardToTarget(engine::Transform& targetCash, TotalCash* totalCash,
                                     float amount);

 private:
  void DestroyFirstClone();
  // The burst offsets come from a stream of their own, so a reward never moves the
  // game's draws.
  engine::Random burst_;
};

}  // namespace game
