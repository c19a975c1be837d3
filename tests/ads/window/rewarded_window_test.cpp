// A rewarded ad in a real window (run under xvfb-run): the full-screen card counts down to
// its reward, and closing it early still pays. Saves ad_rewarded_countdown.png.
#include <string>

#include "engine/ui/text.hpp"
#include "game/ads/admob_controller.hpp"
#include "scenes/ad_screen.hpp"
#include "support/gl_window_session.hpp"

namespace {

class RewardedWindow : public test_support::GlWindowSession {
 protected:
  // The text of the card's countdown, or "" when none shows.
  std::string Countdown() {
    for (const auto& o : session->engine().objects()) {
      auto* label = o->GetComponent<engine::ui::Text>();
      if (label && o->activeInHierarchy() && label->text.rfind("REWARD", 0) == 0)
        return label->text;
    }
    return "";
  }
};

TEST_F(RewardedWindow, CountsDownToTheRewardAndPaysWhenClosedEarly) {
  app::RunOptions options;
  options.seed = 12;
  options.level = 2;
  options.tapAt = -1;
  options.ads = platform::LocalAdSettings{};
  StartSession(options);
  Run(1.5);  // the menu, and the rewarded ad loaded
  auto* ads = game::AdmobController::instance;
  ASSERT_NE(ads, nullptr);
  int paid = 0;
  ads->ShowRewardAd([&paid] { ++paid; }, nullptr, "Test", "Cash");
  Run(2.2);
  EXPECT_EQ(Countdown(), "REWARD IN 6");
  Shot("ad_rewarded_countdown.png", "ADS_SHOT_DIR");
  EXPECT_EQ(paid, 0) << "nothing paid while the ad shows";
  Tap(scenes::AdScreen::kCloseButton);
  Run(0.2);
  EXPECT_EQ(paid, 1) << "closing early still pays";
  EXPECT_EQ(Countdown(), "") << "the card is gone";
}

}  // namespace
