#pragma once
// The on-screen joystick: a press on its panel shows the base under the finger, drags
// move the knob and give an input vector of length at most 1, the release hides it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/pointer_events.hpp"

namespace engine::ui {
class Image;
}

namespace game {

class ManagerJoystick : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IPointerUpHandler {
 public:
  engine::ui::Image* imgJoystickBG = nullptr;
  engine::ui::Image* imgJoystick = nullptr;
  engine::Vector2 posInput{};
  // A finger is on the joystick (one flag for the whole app).
  inline static bool isOnTouch = false;

  void Awake() override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  // A hidden joystick holds no finger.
  void OnDisable() override;

  // The joystick's component, or the input axis when that component is exactly 0.
  float inputHorizontal() const;
  float inputVertical() const;
};

// The engine's input axis, 0 without an input system.
float InputAxis(const engine::Component& from, const char* axis);

}  // namespace game
