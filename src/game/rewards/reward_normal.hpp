#pragma once
// The normal reward area of the level-complete panel: the plain cash button, the spin
// button and the video button, and the spin wheel they sit with.
#include "engine/core/component.hpp"

namespace engine::ui {
class Button;
}

namespace game {

class RewardNormal : public engine::Component {
 public:
  engine::ui::Button* ButtonNextLevel = nullptr;
  engine::ui::Button* Spin = nullptr;
  engine::ui::Button* WatchVideo = nullptr;
  // The spin wheel; switched off here, which stops its needle.
  engine::Component* spinController = nullptr;

  // Stops the needle and makes the three buttons non-interactable.
  void DisableButton();
};

}  // namespace game
