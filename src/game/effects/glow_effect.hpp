#pragma once
// Spins its object about its own z axis for ever, 36 degrees a second.
#include "engine/core/component.hpp"

namespace game {

class GlowEffect : public engine::Component {
 public:
  static constexpr float kTurnSeconds = 10;

  void Start() override;
};

}  // namespace game
