#pragma once
// The player's character controller; the match reaches it through its shared instance.
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class PlayerController : public engine::Component, public engine::SharedInstance<PlayerController> {
 public:
  void Awake() override { SetInstance(this); }

  // Sets a bool parameter of the character's animation state machine.
  virtual void SetAnimatorBool(std::string_view /*name*/, bool /*value*/) {}
  virtual void PlayDanceState() {}
  virtual void CharacterWinAction() {}
};

// The player's contacts; isDead holds once the character entered the kill volume.
class PlayerCollision : public engine::Component, public engine::SharedInstance<PlayerCollision> {
 public:
  bool isDead = false;
  void Awake() override { SetInstance(this); }
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
