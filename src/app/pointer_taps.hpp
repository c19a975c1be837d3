#pragma once
// Taps on UI buttons made the way a person makes them: the pointer goes down on the
// button's centre and comes up a few frames later, through Input like a real pointer.
#include <cstdint>
#include <random>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Input;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace app {

class PointerTaps {
 public:
  explicit PointerTaps(engine::Engine& engine) : engine_(engine) {}

  // Taps `button` once it has been pressable (shown, interactable and on the topmost
  // screen) for `delay` seconds of unscaled game time. Replaces a tap not yet started; a
  // tap under way ends first. A tap that something coming over the button swallowed is
  // made again.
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
  // Seconds a person waits for a cover over the button to go before tapping it anyway.
  static constexpr double kCoveredPatience = 30;

 private:
  enum class Phase { Idle, Waiting, Holding };
  bool Reachable(const engine::ui::RectTransform& rect, double now);
  void Release(engine::Input& input);

  engine::Engine& engine_;
  engine::Ref<engine::ui::Button> target_;
  Phase phase_ = Phase::Idle;
  double delay_ = 0;
  double readySince_ = -1;
  double coveredSince_ = -1;
  bool aimedWhileHolding_ = false;  // a new target waits for the tap under way
  int held_ = 0;
  engine::Vector2 at_;
  std::mt19937_64 pauses_{1};
};

}  // namespace app
