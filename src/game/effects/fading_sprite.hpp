#pragma once
// A marker component for sprites the scene fades; it does nothing itself.
#include "engine/core/component.hpp"

namespace game {

class FadingSprite : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace game
