#pragma once
// Keeps an opponent's root with its body while it flies or lies as a ragdoll, so its
// volumes go with the body and it gets up where it landed. The root moves under the
// hips, and the hips are put back where they were, so the body itself stays put. From
// the moment the get-up starts until the animation is back, the root is left alone.
#include "engine/core/component.hpp"

namespace game {

class EnemyAIController;

class RootFollowHips : public engine::Component {
 public:
  EnemyAIController* enemy = nullptr;
  // How far below the hips the root is kept.
  float rootBelowHips = 0.3f;

  void FixedUpdate() override;

 private:
  bool gettingUp_ = false;
};

}  // namespace game
