#pragma once
// Draws the eye to a control: while enabled, its target grows to `scale` and back
// without end; switching it off stops the pulse where it is.
#include "engine/core/component.hpp"

namespace game {

class AttentionPulse : public engine::Component {
 public:
  engine::Transform* target = nullptr;
  float scale = 1.1f;
  float halfPeriod = 0.5f;  // seconds from rest to full size

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
