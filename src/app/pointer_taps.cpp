#include "app/pointer_taps.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

void PointerTaps::Aim(engine::ui::Button& button, double delay) {
  target_ = button.ref<engine::ui::Button>();
  delay_ = delay;
  readySince_ = -1;
  coveredSince_ = -1;
  // A tap under way is finished first; the new one waits for it.
  if (phase_ != Phase::Holding) phase_ = Phase::Waiting;
  aimedWhileHolding_ = phase_ == Phase::Holding;
}

double PointerTaps::HumanPause() {
  return std::uniform_real_distribution<double>(kPauseMin, kPauseMax)(pauses_);
}

void PointerTaps::AfterFrame() {
  engine::Input* input = engine::Input::Of(engine_);
  if (phase_ == Phase::Idle || !input) return;
  if (phase_ == Phase::Holding) {
    if (++held_ < kHoldFrames) return;
    Release(*input);
    return;
  }
  engine::ui::Button* button = target_.Get();
  if (!button || button->isDestroyed()) {
    phase_ = Phase::Idle;
    return;
  }
  const double now = engine_.time().unscaledTime;
  auto* rect = button->GetComponent<engine::ui::RectTransform>();
  if (!button->IsInteractable() || !rect || !Reachable(*rect, now)) {
    readySince_ = -1;
    return;
  }
  if (readySince_ < 0) readySince_ = now;
  if (now + 1e-9 < readySince_ + delay_) return;
  at_ = rect->worldRect().center();
  input->PushPointer(engine::PointerEvent::Phase::Down, at_);
  held_ = 0;
  phase_ = Phase::Holding;
}

// A person waits for what covers the button (an ad, a panel) to go before tapping; a
// cover that stays longer than kCoveredPatience is tapped through, as it always was.
bool PointerTaps::Reachable(const engine::ui::RectTransform& rect, double now) {
  auto* ui = engine::ui::UiSystem::Of(engine_);
  if (!ui || ui->IsOnTop(rect)) {
    coveredSince_ = -1;
    return true;
  }
  if (coveredSince_ < 0) coveredSince_ = now;
  if (now < coveredSince_ + kCoveredPatience) return false;
  engine::Log("tap on \"", rect.name(), "\": something else lies over its centre");
  coveredSince_ = now;
  return true;
}

// The pointer comes up. When something came over the button during the press (an ad that
// opened), the tap went to that instead and is made again once the button is back on top.
void PointerTaps::Release(engine::Input& input) {
  input.PushPointer(engine::PointerEvent::Phase::Up, at_);
  phase_ = Phase::Idle;
  engine::ui::Button* button = target_.Get();
  if (aimedWhileHolding_) {
    aimedWhileHolding_ = false;
    phase_ = Phase::Waiting;
    return;
  }
  auto* ui = engine::ui::UiSystem::Of(engine_);
  if (!button || button->isDestroyed() || !ui) return;
  const engine::ui::Graphic* hit = ui->Raycast(at_);
  if (hit && hit->transform().IsChildOf(button->transform())) return;
  if (!button->IsInteractable()) return;  // the press itself put it away
  engine::Log("tap on \"", button->name(), "\": swallowed by what came over it; tapping again");
  delay_ = HumanPause();
  readySince_ = -1;
  phase_ = Phase::Waiting;
}

}  // namespace app
