/*
 * Plays one tap at a time as a small state machine. Aim stores a button and a delay; AfterFrame,
 * called once per frame, waits until the button has been interactable that long without a break,
 * pushes a pointer down at its centre and, some frames later, the matching up.
 */
#include "app/pointer_taps.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

void PointerTaps::Aim(engine::ui::Button& button, double delay) {
  // A press under way must still get its up event, so a new aim is dropped, not queued.
  if (phase_ == Phase::Holding) return;
  target_ = button.ref<engine::ui::Button>();
  delay_ = delay;
  readySince_ = -1;
  phase_ = Phase::Waiting;
}

double PointerTaps::HumanPause() {
  return std::uniform_real_distribution<double>(kPauseMin, kPauseMax)(pauses_);
}

void PointerTaps::AfterFrame() {
  engine::Input* input = engine::Input::Of(engine_);
  if (phase_ == Phase::Idle || !input) return;
  if (phase_ == Phase::Holding) {
    // With kHoldFrames at 3, the up goes out on the third call after the down.
    if (++held_ < kHoldFrames) return;
    input->PushPointer(engine::PointerEvent::Phase::Up, at_);
    phase_ = Phase::Idle;
    return;
  }
  engine::ui::Button* button = target_.Get();
  if (!button || button->isDestroyed()) {
    phase_ = Phase::Idle;
    return;
  }
  const double now = engine_.time().unscaledTime;
  if (!button->IsInteractable()) {
    readySince_ = -1;
    return;
  }
  if (readySince_ < 0) readySince_ = now;
  // The small margin keeps rounding in the summed frame times from delaying the tap by a frame.
  if (now + 1e-9 < readySince_ + delay_) return;
  auto* rect = button->GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  at_ = rect->worldRect().center();
  if (auto* ui = engine::ui::UiSystem::Of(engine_)) {
    engine::ui::Graphic* hit = ui->Raycast(at_);
    if (!hit || !hit->transform().IsChildOf(button->transform())) {
      engine::Log("tap on \"", button->name(), "\": something else lies over its centre");
    }
  }
  input->PushPointer(engine::PointerEvent::Phase::Down, at_);
  held_ = 0;
  phase_ = Phase::Holding;
}

}  // namespace app
