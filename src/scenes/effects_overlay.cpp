/*
 * Keeps the run's effect switches on one object that outlives scene loads, and offers them in a
 * developer panel when there is a UI system. Install makes the object on first use, then stores
 * the frame-rate switch. A counter given to Attach takes on the stored switch, and
 * SetShowFrameRate passes later changes on to it.
 */
#include "scenes/effects_overlay.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/dev_panels.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/shared/popup_effect.hpp"

namespace scenes {

EffectsOverlay& EffectsOverlay::Install(engine::Engine& engine, bool showFrameRate) {
  if (!instance) {
    engine::GameObject& holder = engine.CreateObject("EffectsOverlay");
    engine.DontDestroyOnLoad(holder);
    EffectsOverlay& overlay = holder.AddComponent<EffectsOverlay>();
    overlay.SetInstance(&overlay);
  }
  instance->SetShowFrameRate(showFrameRate);
  return *instance;
}

void EffectsOverlay::Awake() {
  SetInstance(this);
  engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(engine());
  if (!ui || panel_) return;
  panel_ = ui->devPanels().Add(kPanelTitle, [this](engine::ui::DevUi& dev) {
    // The box edits a local copy, so a change goes through SetShowFrameRate and reaches the
    // counter as well as the field.
    bool shown = showFrameRate_;
    if (dev.Checkbox(kFrameRateBox, shown)) SetShowFrameRate(shown);
    if (dev.Button(kPopupButton)) {
      engine::Trace::Emit("press", engine::json::Value::Object({{"button", kPopupButton}}));
      ShowAdsNotReady();
    }
  });
}

void EffectsOverlay::OnDestroy() {
  // The panel's callback captures this object, so it must go first.
  if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(engine())) ui->devPanels().Remove(panel_);
  panel_ = {};
}

void EffectsOverlay::SetShowFrameRate(bool shown) {
  showFrameRate_ = shown;
  // The counter may be gone; the stored switch still serves the next Attach.
  if (engine::GameObject* counter = counter_.Get()) counter->SetActive(shown);
}

void EffectsOverlay::Attach(engine::GameObject& frameRateCounter) {
  counter_ = frameRateCounter.ref();
  frameRateCounter.SetActive(showFrameRate_);
}

void EffectsOverlay::ShowAdsNotReady() {
  game::PopupEffect* popup = game::PopupEffect::instance;
  if (!popup) return;
  if (auto* parent = popup->GetComponent<engine::ui::RectTransform>()) {
    popup->ShowPopup(*parent, "ADS NOT READY");
  }
}

}  // namespace scenes
