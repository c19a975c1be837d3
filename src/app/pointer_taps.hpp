#pragma once
// Taps on UI buttons made the way a person makes them: the pointer goes down on the
// button's centre and comes up a few frames later, through Input like a real pointer.
#include <cstdint>
#include <random>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"

namespace engine::ui {
class Button;
}

namespace app {

class PointerTaps {
 public:
  explicit PointerTaps(engine::Engine& engine) : engine_(engine) {}

  // Taps `button` once it has been pressable (shown and interactable) for `delay`
  // seconds of game time. Replaces a tap not yet started.
  void Aim(engine::ui::Button& button, double delay);
  // A pause a person takes before pressing, drawn from the run's own source so the
  // game's random draws stay as they are.
  double HumanPause();
  void Seed(uint64_t seed) { pauses_.seed(seed); }
  // After each frame: pushes the pointer events that are due.
  void AfterFrame();
  bool idle() const { return phase_ == Phase::Idle; }
  // The button last aimed at (pending or tapped).
  const engine::ui::Button* target() const { return target_.Get(); }

  static constexpr int kHoldFrames = 3;
  static constexpr double kPauseMin = 0.7, kPauseMax = 1.5;

 private:
  enum class Phase { Idle, Waiting, Holding };

  engine::Engine& engine_;
  engine::Ref<engine::ui::Button> target_;
  Phase phase_ = Phase::Idle;
  double delay_ = 0;
  double readySince_ = -1;
  int held_ = 0;
  engine::Vector2 at_;
  std::mt19937_64 pauses_{1};
};

}  // namespace app
