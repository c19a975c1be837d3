#pragma once
// The spin wheel: a needle swings over four zones; the zone under it sets the amount shown
// and the needle's speed. A spin press stops the needle, shows a rewarded ad and pays the
// amount after it; 1.5 s later the next level loads.
#include <optional>

#include "engine/core/component.hpp"
#include "game/rewards/level_complete.hpp"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class TotalCash;

// One zone of the wheel's arc, in degrees about the axis facing the viewer.
struct SpinZone {
  float from, to;
  bool fromIncluded, toIncluded;
  float amount;
  float speed;  // degrees per second
  bool Contains(float z) const {
    return (fromIncluded ? z >= from : z > from) && (toIncluded ? z <= to : z < to);
  }
};

class SpinController : public engine::Component {
 public:
  // The zones pay 2 to 5 times what declining a skin pays. First row first: -62 itself
  // belongs to the lowest zone.
  static constexpr float kUnit = LevelComplete::kDeclineCash;
  static constexpr SpinZone kZones[] = {{-90, -62, true, true, 2 * kUnit, 80},
                                        {-62, -27, false, false, 3 * kUnit, 140},
                                        {-27, 27, true, false, 4 * kUnit, 180},
                                        {27, 90, true, false, 5 * kUnit, 240}};
  static constexpr float kTurnAngle = 90;  // past this either way the needle turns
  static constexpr double kLoadDelay = 1.5;

  engine::ui::RectTransform* arrow = nullptr;
  float maxValue = 0;
  engine::Transform* parentCash = nullptr;
  engine::Transform* StartPos = nullptr;
  TotalCash* totalCash = nullptr;
  engine::ui::Text* textRewardCash = nullptr;
  engine::ui::RectTransform* ButtonSpin = nullptr;
  float value = 80;
  float direction = 1;
  float Zvalue = 0;
  float reward = 0;
  bool isClickOneTime = false;

  // The zone of a needle angle, if it lies on the arc.
  static const SpinZone* ZoneOf(float z);

  void Awake() override { Zvalue = maxValue; }
  void Update() override;

  // Stops the needle and takes no spin from now on, as a spin press does.
  void Stop() { isClickOneTime = true; }

  void GetCashReward();
  void WatchVideoGetReward();
  void DoActionGetCashReward();
  engine::Routine waitReward();
};

}  // namespace game
