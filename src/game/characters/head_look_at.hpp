#pragma once
// Turns its object smoothly towards the player's character (the object tagged
// "Player") each physics step, at speed radians per second.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace game {

class HeadLookAt : public engine::Component {
 public:
  engine::Transform* target = nullptr;
  float speed = 1;
  bool isGetTargetSuccess = false;

  void Start() override;
  void FixedUpdate() override;

  // current turned towards target by at most maxRadians, keeping current's length.
  static engine::Vector3 RotateTowards(engine::Vector3 current, engine::Vector3 target,
                                       float maxRadians);

 private:
  bool FindTarget();
  engine::Ref<engine::GameObject> targetObject_;
};

}  // namespace game
