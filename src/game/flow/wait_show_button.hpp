#pragma once
// Reveals a button a while after its panel is shown: it pops in from a smaller size.
#include "engine/core/component.hpp"

namespace game {

class WaitShowButton : public engine::Component {
 public:
  engine::GameObject* ButtonWaitShow = nullptr;
  float timeWait = 2;

  static constexpr float kHiddenScale = 0.6f;
  static constexpr float kPopScale = 1.1f;
  static constexpr float kPopSeconds = 0.3f;
  static constexpr float kSettleSeconds = 0.1f;

  void Start() override;
  engine::Routine waitShowButton();
};

}  // namespace game
