#pragma once
// The run's switches for the feedback effects, kept across scene loads: whether the
// frame-rate counter shows (--fps, or its box in the developer overlay), and an overlay
// button that floats the "ADS NOT READY" popup so it can be looked at before ads exist.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/ui_event.hpp"

namespace scenes {

class EffectsOverlay : public engine::Component, public engine::SharedInstance<EffectsOverlay> {
 public:
  static constexpr const char* kPanelTitle = "Effects";
  static constexpr const char* kFrameRateBox = "Frame rate";
  static constexpr const char* kPopupButton = "Popup: ADS NOT READY";

  void Awake() override;
  void OnDestroy() override;

  bool showFrameRate() const { return showFrameRate_; }
  void SetShowFrameRate(bool shown);
  // The counter of the scene now built; it shows or hides with the switch.
  void Attach(engine::GameObject& frameRateCounter);
  // Floats "ADS NOT READY" over the middle of the screen.
  static void ShowAdsNotReady();

  // The run's overlay, made on first use with the counter shown or not.
  static EffectsOverlay& Install(engine::Engine& engine, bool showFrameRate);

 private:
  bool showFrameRate_ = false;
  engine::Ref<engine::GameObject> counter_;
  engine::ui::ListenerHandle panel_;
};

}  // namespace scenes
