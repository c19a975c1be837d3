#pragma once
// A finger on the on-screen joystick: presses on the joystick panel, drags to give a
// stick input and lets go, all as pointer events through Input, as a person's finger. It
// lets go while something (a full-screen ad, a panel) covers the joystick.
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace engine {
class Engine;
}

namespace game {
class ManagerJoystick;
}

namespace bots {

class JoystickFinger {
 public:
  explicit JoystickFinger(engine::Engine& engine) : engine_(engine) {}

  // Holds the stick at `input` (x right, y up the screen; length up to 1).
  void Steer(engine::Vector2 input);
  // Lifts the finger if it is down.
  void Release();
  bool down() const { return down_; }

  // Where on the screen the finger presses, as fractions of the screen.
  static constexpr engine::Vector2 kPressAt{0.5f, 0.22f};

 private:
  // The joystick when it is shown and can be pressed, else null.
  game::ManagerJoystick* Shown() const;
  // Whether something over the joystick panel would take a press at `at`.
  bool Covered(const game::ManagerJoystick& stick, engine::Vector2 at) const;
  void Push(engine::PointerEvent::Phase phase, engine::Vector2 at);

  engine::Engine& engine_;
  bool down_ = false;
  bool dragged_ = false;
  engine::Vector2 pressAt_;
  engine::Vector2 lastAt_;
};

}  // namespace bots
