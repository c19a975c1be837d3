// "Show an interstitial, then act": the follow-up runs exactly once whether or not the
// ad controller is there, and the controller is asked only while ads are on.
#include "game/ads/interstitial.hpp"
#include "flow_fixture.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/state/manager_data.hpp"

namespace flow_test {
namespace {

TEST_F(FlowFixture, AnInterstitialRunsItsFollowUpOnceAndAsksTheControllerOnlyWithAdsOn) {
  struct Case {
    const char* name;
    bool controller;
    int removeAds;
    const char* askedAt;  // the controller's recorded place afterwards
  };
  const Case cases[] = {{"no controller", false, 0, ""},
                        {"ads removed", true, 1, ""},
                        {"ads on", true, 0, "LevelCompletePanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::ManagerData::RemoveAds(c.removeAds);
    game::AdmobController* ads = nullptr;
    if (c.controller) {
      ads = &engine.CreateObject("AdmobController").AddComponent<game::AdmobController>();
    }
    int runs = 0;
    game::ShowInterstitialThen(game::kInterLevelCompletePanel, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    if (ads) {
      EXPECT_EQ(ads->adInterPosition, c.askedAt);
      EXPECT_FALSE(ads->actionInter) << "the follow-up is not kept for a second run";
      ads->ShowInterstitialAd();
      EXPECT_EQ(runs, 1);
      engine.Destroy(ads->gameObject());
      Frames(1);
    }
  }
}

TEST_F(FlowFixture, AnInterstitialWithoutAFollowUpIsHarmless) {
  game::ShowInterstitialThen(game::kInterLevelCompletePanel, nullptr);
  auto& ads = engine.CreateObject("AdmobController").AddComponent<game::AdmobController>();
  game::ShowInterstitialThen(game::kInterLevelCompletePanel, nullptr);
  EXPECT_EQ(ads.adInterPosition, "LevelCompletePanel");
}

}  // namespace
}  // namespace flow_test
