/*
 * Turns pointer events into posInput, which the axis getters read before they fall back to the
 * engine's input axes. A press moves the base under the finger and runs the drag code at once,
 * while release and disabling end in the same reset. The touch flag is static, so other components
 * can test it without holding a joystick.
 */
#include "game/characters/manager_joystick.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_space.hpp"

namespace game {

float InputAxis(const engine::Component& from, const char* axis) {
  engine::Input* input = engine::Input::Of(from.engine());
  return input ? input->GetAxis(axis) : 0;
}

void ManagerJoystick::Awake() {
  if (!imgJoystickBG || !imgJoystickBG->rectTransform()) {
    engine::Log("ManagerJoystick on '", name(), "': no base image; the joystick gives no input");
  }
}

void ManagerJoystick::OnPointerDown(engine::ui::PointerEventData& eventData) {
  isOnTouch = true;
  if (imgJoystickBG) {
    imgJoystickBG->transform().SetPosition({eventData.position.x, eventData.position.y, 0});
    imgJoystickBG->gameObject().SetActive(true);
  }
  OnDrag(eventData);
}

void ManagerJoystick::OnDrag(engine::ui::PointerEventData& eventData) {
  engine::ui::RectTransform* base = imgJoystickBG ? imgJoystickBG->rectTransform() : nullptr;
  engine::Vector2 local;
  if (!base || !engine::ui::ScreenPointToLocalPointInRectangle(*base, eventData.position,
                                                               eventData.pressEventCamera, local)) {
    // A pointer that cannot be mapped onto the base clears the input, so the last direction does
    // not stay in force.
    posInput = {};
    return;
  }
  engine::Vector2 size = base->size();
  // The offset is divided by the full size: on a base 200 wide, a local x of 100 gives 0.5 and 200
  // gives 1.
  posInput = {size.x != 0 ? local.x / size.x : 0, size.y != 0 ? local.y / size.y : 0};
  if (posInput.magnitude() > 1) posInput = posInput.normalized();
  if (engine::ui::RectTransform* knob = imgJoystick ? imgJoystick->rectTransform() : nullptr) {
    knob->SetAnchoredPosition({posInput.x * size.x * 0.5f, posInput.y * size.y * 0.5f});
  }
}

void ManagerJoystick::OnPointerUp(engine::ui::PointerEventData&) {
  isOnTouch = false;
  if (imgJoystickBG) imgJoystickBG->gameObject().SetActive(false);
  posInput = {};
  if (engine::ui::RectTransform* knob = imgJoystick ? imgJoystick->rectTransform() : nullptr) {
    knob->SetAnchoredPosition({0, 0});
  }
}

void ManagerJoystick::OnDisable() {
  // OnPointerUp clears the flag before it hides the base, so if hiding disables this component in
  // turn, the nested call ends here.
  if (!isOnTouch) return;
  engine::ui::PointerEventData none;
  OnPointerUp(none);
}

float ManagerJoystick::inputHorizontal() const {
  return posInput.x != 0 ? posInput.x : InputAxis(*this, "Horizontal");
}

float ManagerJoystick::inputVertical() const {
  return posInput.y != 0 ? posInput.y : InputAxis(*this, "Vertical");
}

}  // namespace game
