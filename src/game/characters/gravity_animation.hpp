#pragma once
// At its first frame the object turns round and sinks into place from a little above.
#include "engine/core/component.hpp"

namespace game {

class GravityAnimation : public engine::Component {
 public:
  static constexpr float kStartHeight = 0.2f;
  static constexpr float kEndHeight = -0.1f;
  static constexpr float kSeconds = 0.7f;

  void Start() override;
};

}  // namespace game
