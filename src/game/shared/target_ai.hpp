#pragma once
#include "engine/core/math.hpp"

namespace game {

// An opponent's current target: a point near a safe tile, or a way point.
struct TargetAI {
  engine::Vector3 target{};
  bool isRightTarget = false;
  bool isNewTurnTarget = false;
};

}  // namespace game
