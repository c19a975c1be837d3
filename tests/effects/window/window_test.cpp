// The "ADS NOT READY" popup in a real window (run under xvfb-run), floated by the
// developer overlay's button over the main menu. Saves popup_ads_not_ready.png.
#include <string>

#include "game/shared/popup_effect.hpp"
#include "scenes/effects_overlay.hpp"
#include "support/gl_window_session.hpp"

namespace {

class EffectsWindow : public test_support::GlWindowSession {
 protected:
  void Start(double tapAt) {
    app::RunOptions options;
    options.seed = 12;
    options.level = 2;
    options.tapAt = tapAt;
    StartSession(options);
  }
  void Shot(const std::string& name) { GlWindowSession::Shot(name, "EFFECTS_SHOT_DIR"); }
};

TEST_F(EffectsWindow, AdsNotReadyPopupOverTheMenu) {
  Start(-1);
  Run(1.0);
  scenes::EffectsOverlay::ShowAdsNotReady();
  ASSERT_NE(game::PopupEffect::instance, nullptr);
  EXPECT_TRUE(game::PopupEffect::instance->isShowing);
  Run(0.3);
  Shot("popup_ads_not_ready.png");
}

}  // namespace
