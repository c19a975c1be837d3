// The panels and feedback of "MainMenu" in a real window (run under xvfb-run), in a
// portrait and a landscape window: the level-complete panel as it opens and with the
// wheel running, the earned-skin area, the level-failed panel, praise with an emoji, the
// frame-rate counter, the pause panel from a match and from the menu, and "ADS NOT READY"
// over the shop. Saves one PNG of each, named after the window's size.
#include <string>

#include "engine/core/engine.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/characters/emoji_effect.hpp"
#include "game/effects/praise_effect.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"
#include "support/gl_window_session.hpp"

namespace {

struct WindowSize {
  int width, height;
};

class ScenesWindow : public test_support::GlWindowSession,
                     public ::testing::WithParamInterface<WindowSize> {
 protected:
  ScenesWindow() {
    windowWidth = GetParam().width;
    windowHeight = GetParam().height;
  }
  void Start(double tapAt, bool fps = false) {
    app::RunOptions options;
    options.seed = 12;
    options.level = 2;
    options.tapAt = tapAt;
    options.fps = fps;
    options.adsOff = true;
    StartSession(options);
  }
  game::GamePlayController& Controller() { return *game::GamePlayController::instance; }
  void Shot(const std::string& name) {
    GlWindowSession::Shot(
        name + "_" + std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + ".png",
        "SCENES_SHOT_DIR");
  }
  // Runs until the panel shows; the shot is of the frame it first shows in.
  void RunUntilShown(engine::GameObject& panel) {
    for (int i = 0; i < 60 * 3 && !panel.activeInHierarchy(); ++i)
      Run(kFrame);
    ASSERT_TRUE(panel.activeInHierarchy());
  }
};

TEST_P(ScenesWindow, LevelCompletePanelFromItsFirstFrame) {
  Start(0.5);
  Run(1.5);
  Controller().ShowLevelCompletePanel();
  RunUntilShown(*Controller().LevelComplete);
  Shot("level_complete_first_frame");
  Run(1);
  Shot("level_complete_wheel");
}

TEST_P(ScenesWindow, EarnedSkinArea) {
  Start(0.5);
  Run(1.5);
  game::ManagerData::ProcessRewardValue(100);
  Controller().ShowLevelCompletePanel();
  RunUntilShown(*Controller().LevelComplete);
  Run(1);
  Shot("level_complete_earned");
}

// One match: praise with an emoji in the playing view, the frame-rate counter, the pause
// panel over the match, then the level-failed panel.
TEST_P(ScenesWindow, MatchFeedbackPausePanelAndLevelFailed) {
  Start(0.5, true);
  auto following = [] {
    return game::CameraFollow::instance && game::CameraFollow::instance->isCameraStart;
  };
  for (int i = 0; i < 600 && !following(); ++i)
    Run(kFrame);
  Run(0.5);
  ASSERT_TRUE(game::PraiseEffect::instance && game::EmojiEffect::instance);
  game::PraiseEffect::instance->PraiseEffectShow(game::PraiseEffect::TextType::Perfect);
  game::EmojiEffect::instance->SpawnEmoji();
  Run(0.3);
  Shot("praise_emoji");
  Run(1);
  Shot("match_fps");
  ASSERT_TRUE(game::PauseMenu::instance);
  game::PauseMenu::instance->Open();
  Run(0.2);
  Shot("pause_match");
  game::PauseMenu::instance->Close();
  Controller().ShowLevelFailed();
  Run(1.5);  // the panel's button pops in after a second
  Shot("level_failed");
}

// The menu with no ad to show: the pause panel without its toggles, then "ADS NOT READY"
// from the shop's cash button near the screen's edge.
TEST_P(ScenesWindow, PausePanelFromTheMenuAndAdsNotReadyOverTheShop) {
  app::RunOptions options;
  options.seed = 12;
  options.level = 2;
  options.tapAt = -1;
  platform::LocalAdSettings noFill;
  noFill.fill = 0;
  options.ads = noFill;
  StartSession(options);
  Run(1.5);
  ASSERT_TRUE(game::PauseMenu::instance);
  game::PauseMenu::instance->Open();
  Run(0.2);
  Shot("pause_menu");
  game::PauseMenu::instance->Close();
  Tap("ButtonShop");
  Run(1);
  Tap("CashButtonVideo");
  Run(0.3);
  Shot("shop_ads_not_ready");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScenesWindow,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
