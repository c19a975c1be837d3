#include "bots/joystick_finger.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/characters/manager_joystick.hpp"
#include "game/match/game_play_controller.hpp"

namespace bots {

using engine::PointerEvent;
using engine::Vector2;

game::ManagerJoystick* JoystickFinger::Shown() const {
  game::GamePlayController* controller = game::GamePlayController::instance;
  if (!controller || !controller->JoyStickPanel || !controller->managerJoystick) return nullptr;
  if (!controller->JoyStickPanel->activeInHierarchy()) return nullptr;
  return controller->managerJoystick;
}

bool JoystickFinger::Covered(const game::ManagerJoystick& stick, Vector2 at) const {
  const auto* ui = engine::ui::UiSystem::Of(engine_);
  const engine::ui::Graphic* hit = ui ? ui->Raycast(at) : nullptr;
  return hit && !hit->transform().IsChildOf(stick.transform());
}

void JoystickFinger::Push(PointerEvent::Phase phase, Vector2 at) {
  if (engine::Input* input = engine::Input::Of(engine_)) {
    input->PushPointer(phase, at);
  }
  lastAt_ = at;
}

void JoystickFinger::Steer(Vector2 input) {
  game::ManagerJoystick* stick = Shown();
  engine::ui::RectTransform* base =
      stick && stick->imgJoystickBG ? stick->imgJoystickBG->rectTransform() : nullptr;
  engine::ui::Canvas* canvas = base ? base->canvas() : nullptr;
  if (!canvas) {
    Release();
    return;
  }
  Vector2 screen = canvas->screenSize();
  const Vector2 pressAt{screen.x * kPressAt.x, screen.y * kPressAt.y};
  // A person lets go while a full-screen ad or a panel covers the joystick.
  if (Covered(*stick, down_ ? pressAt_ : pressAt)) {
    Release();
    return;
  }
  // The stick reads the finger's offset over the base's width: a full push is one width.
  float reach = base->size().x * canvas->scaleFactor();
  if (!down_) {
    pressAt_ = pressAt;
    Push(PointerEvent::Phase::Down, pressAt_);
    down_ = true;
    dragged_ = false;
    return;
  }
  // The first drag goes all the way out, past the drag threshold, so drags start.
  Vector2 aim = dragged_ ? input : input.normalized();
  if (aim.sqrMagnitude() == 0) return;
  Vector2 at = pressAt_ + aim * reach;
  dragged_ = true;
  if ((at - lastAt_).sqrMagnitude() > 0.25f) Push(PointerEvent::Phase::Drag, at);
}

void JoystickFinger::Release() {
  // Repeated calls send a single Up for each press.
  if (!down_) return;
  Push(PointerEvent::Phase::Up, lastAt_);
  down_ = false;
}

}  // namespace bots
