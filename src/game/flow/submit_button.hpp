#pragma once
// The default button of a screen (tap to play, an end panel's button): Space, Enter and a
// gamepad's A press the button on this object while it shows and takes presses, through
// the same press a tap makes, and only while it is on the topmost screen: under a
// full-screen ad, a panel or the pause panel the keys press nothing here.
#include "engine/core/component.hpp"

namespace game {

class SubmitButton : public engine::Component {
 public:
  void Update() override;
};

}  // namespace game
