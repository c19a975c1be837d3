// The ad controller over the real local ad service: pacing, arming, the gaps after each
// kind of ad, reloads after failures, app-open on resume, removed ads, follow-ups that
// are never lost and the paid-impression reports.
#include <thread>

#include "ad_fixture.hpp"

namespace ads_test {
namespace {

constexpr int64_t kSecond = engine::Clock::kTicksPerSecond;

class Pacing : public AdFixture {};

// Ask for an interstitial; true when it was shown (the action then waits for the close).
bool AskInterstitial(game::AdmobController& c, int& ran) {
  c.actionInter = [&ran] { ++ran; };
  c.adInterPosition = "LevelCompletePanel";
  // The counter may carry over from earlier requests, so a refusal is seen as a change during this
  // call, not as a value above zero.
  int before = ran;
  c.ShowInterstitialAd();
  return ran == before && c.isShowingAd;
}

TEST_F(Pacing, GapIsStrictAndMeasuredFromItsTimeStamp) {
  struct Case {
    const char* name;
    int64_t sinceStamp;  // ticks from the time stamp to now
    bool shown;
  };
  const Case cases[] = {{"within the gap", 5 * kSecond, false},
                        {"exactly at the gap", 10 * kSecond, false},
                        {"a tick past the gap", 10 * kSecond + 1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The level is set before Start, because Start calls CheckInterStartShow, which arms
    // interstitials by level.
    game::ManagerData::Level(2);
    auto& c = Start();
    ASSERT_TRUE(c.adInterstitial && c.adInterstitial->IsLoaded());
    // Moving the stamp back, rather than running frames of 1/60 s, reaches the boundary to the
    // tick. No frame runs before the request, so the clock cannot drift past it.
    c.timeIntervalInter = Now() - k.sinceStamp;
    int ran = 0;
    EXPECT_EQ(AskInterstitial(c, ran), k.shown);
    EXPECT_EQ(ran, k.shown ? 0 : 1) << "a refused request runs its action at once";
    // Restarting by hand gives the next case a new service and controller. The last SetUp pairs
    // with the TearDown that gtest runs after the body.
    TearDown();
    SetUp();
  }
}

TEST_F(Pacing, InitialisationStartsTheGap) {
  game::ManagerData::Level(2);
  auto& c = Start();
  int ran = 0;
  EXPECT_FALSE(AskInterstitial(c, ran));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Count("refused", "interstitial"), 1);
  // Start already ran some time after making the controller, so ten more seconds end past the
  // strict 10 s gap and not on it.
  Run(10);
  EXPECT_TRUE(AskInterstitial(c, ran));
}

TEST_F(Pacing, ArmedFromTheLevelThresholdAndStaysArmed) {
  game::ManagerData::Level(1);
  auto& c = Start();
  // Eleven seconds clear the 10 s gap, so the refusal below comes from the level and not from
  // pacing.
  Run(11);
  int ran = 0;
  EXPECT_FALSE(AskInterstitial(c, ran)) << "level 1 is below the default threshold 2";
  EXPECT_EQ(ran, 1);
  game::ManagerData::Level(2);
  // Level 2 meets the threshold 2, and this call arms the controller. The second call compares
  // level 2 with threshold 9 and has to leave the flag set.
  c.CheckInterStartShow();
  game::ManagerData::levelStartShowInter(9);
  c.CheckInterStartShow();
  EXPECT_TRUE(c.checkInterStartShow) << "a raised threshold never disarms";
  EXPECT_TRUE(AskInterstitial(c, ran));
}

TEST_F(Pacing, RewardedAdSetsTheVideoGapAndTheInterstitialWritesTimeInterBack) {
  game::ManagerData::Level(2);
  game::ManagerData::timeIntervalVideoInter(30);
  auto& c = Start();
  Run(11);
  int paid = 0;
  c.ShowRewardAd([&paid] { ++paid; }, nullptr, "LevelCompletePanel", "Cash");
  // The longer gap is in force as soon as the rewarded ad is asked for, before any frame has run.
  EXPECT_EQ(game::ManagerData::timeIntervalInter(), 30.0f);
  Run(0.5);
  service->ClosePresented();
  Run(1);
  EXPECT_EQ(paid, 1);
  int ran = 0;
  Run(20);
  EXPECT_FALSE(AskInterstitial(c, ran)) << "21 s after the rewarded close is within 30 s";
  // 1 + 20 + 10 = 31 s since the close, just past the 30 s video gap.
  Run(10);
  EXPECT_TRUE(AskInterstitial(c, ran));
  // Checked while the interstitial is still up: the show itself puts the gap back from 30 to 10,
  // without waiting for the close.
  EXPECT_EQ(game::ManagerData::timeIntervalInter(), c.timeInter);
  EXPECT_EQ(c.timeInter, 10.0f);
  service->ClosePresented();
  Run(1);
  EXPECT_EQ(ran, 2) << "the refused one at once, the shown one at its close";
}

class Rewarded : public AdFixture {};

TEST_F(Rewarded, ClosedEarlyStillPays) {
  auto& c = Start();
  int paid = 0;
  c.ShowRewardAd([&paid] { ++paid; }, nullptr, "Shop", "Player");
  // One second is too short to earn the reward, so the payment below can only come from the close.
  Run(1);
  EXPECT_EQ(paid, 0);
  service->ClosePresented();
  Run(0.1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Sent("ad_video_reward"), 0) << "no earned reward was reported";
  // One request comes from Start and the second from the reload after the close.
  EXPECT_EQ(Count("request", "rewarded"), 2) << "a new rewarded ad follows the close";
}

TEST_F(Rewarded, TwoLoadFailuresGiveOneReloadAndOneEvent) {
  platform::LocalAdSettings noFill;
  noFill.fill = 0;
  auto& c = Start(noFill);
  // Three seconds leave room for the reload after the first failure, and would also reveal a third
  // request if failures kept reloading.
  Run(3);
  EXPECT_EQ(Count("request", "rewarded"), 2);
  EXPECT_EQ(Count("failed", "rewarded"), 2);
  EXPECT_EQ(Sent("ad_video_load_failed"), 1);
  int paid = 0;
  c.ShowRewardAd([&paid] { ++paid; }, nullptr, "Shop", "Cash");
  Run(1);
  EXPECT_EQ(paid, 0) << "an ad that is not ready pays nothing";
  // The tap raises the requests from 2 to 3, while the failure event below stays at one.
  EXPECT_EQ(Count("request", "rewarded"), 3) << "a tap still asks for a new one";
  EXPECT_EQ(Sent("ad_video_load_failed"), 1);
}

class Loading : public AdFixture {};

// Each format's loads report under that format's own event names, and nothing else does.
TEST_F(Loading, EachFormatReportsItsLoadsUnderItsOwnNames) {
  const std::vector<std::string> loaded = {"ad_banner_load_success", "ad_inter_load_success",
                                           "ad_video_load_success", "ad_open_load_success"};
  const std::vector<std::string> failed = {"ad_banner_load_failed", "ad_inter_load_failed",
                                           "ad_video_load_failed", "ad_open_load_failed"};
  const struct {
    double fill;
    const std::vector<std::string>& once;
    const std::vector<std::string>& never;
  } cases[] = {{1, loaded, failed}, {0, failed, loaded}};
  // The two cases mirror each other: with fill 1 each success name is sent once and no failure
  // name, and with fill 0 the reverse. A handler wired to another format's name would show up as a
  // count of 2 or 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    platform::LocalAdSettings settings;
    settings.fill = c.fill;
    Start(settings);
    for (const std::string& name : c.once)
      EXPECT_EQ(Sent(name), 1) << name;
    for (const std::string& name : c.never)
      EXPECT_EQ(Sent(name), 0) << name;
    // These two are expected whatever the fill, since a request is made and an answer arrives in
    // both cases.
    EXPECT_EQ(Sent("ad_inter_load"), 1) << "asked for with the request";
    EXPECT_EQ(Sent("ad_open_load"), 1) << "reported with the answer";
    TearDown();
    // TearDown does not empty these lists, so without clearing them the second case would also
    // count the first one's events.
    analytics.clear();
    ads.clear();
    SetUp();
  }
}

class AppOpen : public AdFixture {};

TEST_F(AppOpen, NoneOnTheResumeAfterTheGamesOwnAdButOneAfterLeaving) {
  game::ManagerData::Level(2);
  auto& c = Start();
  // The interstitial below needs its gap to have passed. The app-open ad must be ready as well, or
  // its absence on the first resume would prove nothing.
  Run(11);
  ASSERT_TRUE(c.IsAdAvailable());
  int ran = 0;
  ASSERT_TRUE(AskInterstitial(c, ran));
  engine.SetPaused(true);
  service->ClosePresented();
  Run(0.1);
  // This resume belongs to the interstitial: it clears isShowingAd instead of showing an app-open
  // ad.
  engine.SetPaused(false);
  EXPECT_EQ(Count("show", "app_open"), 0);
  EXPECT_FALSE(c.isShowingAd);
  // With the flag clear, the same pause and resume now count as leaving the app and coming back.
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(Count("show", "app_open"), 1);
  service->ClosePresented();
  Run(1);
  EXPECT_EQ(Sent("ad_open_show"), 1);
  EXPECT_TRUE(c.IsAdAvailable()) << "a new app-open ad is loaded after the dismissal";
}

// A change of focus is no return to the app: no app-open ad, and isShowingAd waits for
// the resume that ends the app's own ad. A return to the screen while a full-screen ad is
// still up shows none either: that ad's own resume comes later.
TEST_F(AppOpen, NoneAfterAFocusChangeNorOverAnAdStillUp) {
  using Why = engine::Engine::PauseReason;
  game::ManagerData::Level(2);
  auto& c = Start();
  Run(11);
  ASSERT_TRUE(c.IsAdAvailable());
  // No ad is up and an app-open ad is ready, so the reason for the pause is all that holds it
  // back.
  engine.SetPaused(Why::Focus, true);
  engine.SetPaused(Why::Focus, false);
  EXPECT_EQ(Count("show", "app_open"), 0);
  int ran = 0;
  ASSERT_TRUE(AskInterstitial(c, ran));
  // Both kinds of return are tried under the open interstitial, and neither may use up the flag,
  // which the Covered resume further down still has to find set.
  for (Why away : {Why::Focus, Why::Background}) {
    engine.SetPaused(away, true);
    engine.SetPaused(away, false);
    EXPECT_EQ(Count("show", "app_open"), 0);
    EXPECT_TRUE(c.isShowingAd) << "kept for the ad's own resume";
  }
  service->ClosePresented();
  Run(0.1);
  // The pause and resume the ad screen makes around an ad, here after it.
  engine.SetPaused(Why::Covered, true);
  engine.SetPaused(Why::Covered, false);
  EXPECT_EQ(Count("show", "app_open"), 0);
  EXPECT_FALSE(c.isShowingAd);
  // The Covered resume has cleared the flag, so this is a plain return from the background and
  // brings the test's first app-open ad.
  engine.SetPaused(Why::Background, true);
  engine.SetPaused(Why::Background, false);
  EXPECT_EQ(Count("show", "app_open"), 1);
}

// A show that fails leaves no ad up: isShowingAd is clear again (the pause panel opens) and
// a new app-open ad is loaded.
TEST_F(AppOpen, AFailedShowLeavesNoAdShowingAndLoadsAnother) {
  platform::LocalAdSettings failing;
  // Loads still succeed, as the availability check below needs; it is the shows that fail.
  failing.fail = 1;
  game::ManagerData::Level(2);
  auto& c = Start(failing);
  Run(2);
  ASSERT_TRUE(c.IsAdAvailable());
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(Count("show", "app_open"), 1);
  // This second covers both the notice of the failure and the load of the replacement.
  Run(1);
  EXPECT_EQ(Count("show_failed", "app_open"), 1);
  EXPECT_FALSE(c.isShowingAd);
  EXPECT_TRUE(c.IsAdAvailable()) << "another one loaded";
}

class RemovedAds : public AdFixture {};

TEST_F(RemovedAds, InterstitialsRefusedBannerGoneRewardedStillLoads) {
  game::ManagerData::Level(3);
  auto& c = Start();
  // Level 3 and eleven seconds meet the level and gap conditions, which leaves RemoveAds as the
  // cause of the refusal below.
  Run(11);
  ASSERT_TRUE(service->bannerShown());
  c.RemoveAds();
  EXPECT_EQ(game::ManagerData::RemoveAds(), 1);
  EXPECT_FALSE(service->bannerShown());
  int ran = 0;
  EXPECT_FALSE(AskInterstitial(c, ran));
  EXPECT_EQ(ran, 1);
  int paid = 0;
  c.ShowRewardAd([&paid] { ++paid; }, nullptr, "Shop", "Cash");
  service->ClosePresented();
  Run(1);
  EXPECT_EQ(paid, 1);
  // The rewarded ad just shown is spent, so a loaded one here means that reloading goes on after
  // ads are removed.
  EXPECT_TRUE(c.adReward && c.adReward->IsLoaded());
}

// Follow-ups that would otherwise be lost, leaving the player without the next panel.
class FollowUp : public AdFixture {};

TEST_F(FollowUp, RunsWhenTheInterstitialFailsToPresentOrToLoad) {
  game::ManagerData::Level(2);
  platform::LocalAdSettings failing;
  failing.fail = 1;
  auto& c = Start(failing);
  Run(11);
  int ran = 0;
  c.actionInter = [&ran] { ++ran; };
  c.ShowInterstitialAd();
  // Zero here shows that the request got past pacing to an actual show, because a refusal would
  // have run the action at once.
  EXPECT_EQ(ran, 0);
  Run(0.1);
  EXPECT_EQ(ran, 1) << "a show that never reached the screen";
  EXPECT_FALSE(c.isShowingAd);

  platform::LocalAdSettings noFill;
  noFill.fill = 0;
  TearDown();
  SetUp();
  // Skipping the gameplay loads lets the test set the follow-up first and then make the request
  // that fails under it. The counter goes on from the first half, hence 2 below.
  auto& d = Start(noFill, false);
  d.actionInter = [&ran] { ++ran; };
  d.RequestInterstitialAd();
  Run(1);
  EXPECT_EQ(ran, 2) << "a load failure while a follow-up waits";
  EXPECT_EQ(Sent("ad_inter_load_failed"), 1);
}

class Revenue : public AdFixture {};

TEST_F(Revenue, ValueInSingleFloatsReportedTwice) {
  struct Case {
    int64_t micros;
    bool analyticsReady;
  };
  // The last case repeats 1234 with analytics not ready: the attribution record must still be made
  // while the analytics event is left out.
  for (const Case& k :
       {Case{1234, true}, Case{0, true}, Case{987654321, true}, Case{1234, false}}) {
    SCOPED_TRACE(k.micros);
    auto& c = Start();
    game::AnalyticsController::instance->isCanLogEvent = k.analyticsReady;
    // Start sends events of its own and earlier cases leave theirs, so the list is emptied just
    // before the call under test.
    analytics.clear();
    // The attribution provider belongs to the fixture and outlives each restart, so its records
    // are compared with the count before the call.
    int before = attribution.records();
    c.HandlePaid(c.idInterstitial, c.adInterstitial.get(),
                 {k.micros, platform::PrecisionType::Precise, "USD"});
    // The rounding is part of what is checked: 987654321 becomes 987654336 as a float, where
    // neighbouring values lie 64 apart, so revenue computed in doubles would not match.
    float expected = static_cast<float>(k.micros) / 1000000.0f;
    EXPECT_EQ(game::AdmobController::ValueOf({k.micros, {}, ""}), expected);
    EXPECT_EQ(attribution.records(), before + 1) << "made whether analytics is ready or not";
    const auto& r = attribution.lastRecord();
    EXPECT_EQ(r.revenue, static_cast<double>(expected));
    EXPECT_EQ(r.monetizationNetwork, "admob") << "no mediation information";
    EXPECT_EQ(r.additionalParameters.at("adUnitId"), c.idInterstitial);
    EXPECT_EQ(r.currencyIsoCode, "USD");
    EXPECT_EQ(Sent("paid_ad_impressions"), k.analyticsReady ? 1 : 0);
    TearDown();
    SetUp();
  }
}

TEST_F(Revenue, EveryShownFullScreenAdReportsItsUnit) {
  platform::LocalAdSettings paying;
  paying.paid = 2500;
  auto& c = Start(paying);
  c.ShowRewardAd([] {}, nullptr, "Shop", "Cash");
  // The ad is never closed here, so the paid report has to come while it is up: 2500 micros, or
  // 0.0025 in currency units.
  Run(0.1);
  EXPECT_EQ(c.unitid, c.idReward);
  EXPECT_EQ(attribution.lastRecord().revenue, static_cast<double>(2500.0f / 1000000.0f));
}

// Notifications are made on the service's worker (without threads: by the frame) and reach
// the game in the next frame.
class Threads : public AdFixture {};

TEST_F(Threads, NotificationsComeFromTheWorkerAndRunInTheNextFrame) {
  platform::LocalAdSettings settings;
  settings.latency = 0.25;
  service = std::make_unique<platform::LocalAdService>(settings);
  auto ad = service->CreateInterstitial("unit");
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id madeOn;
  int ranOnMain = 0;
  // The callback runs on the thread that makes the notification. It notes that thread, then queues
  // the inner action, which waits for a later OnFrame.
  ad->events().OnAdLoaded = [&] {
    madeOn = std::this_thread::get_id();
    service->executor().ExecuteInUpdate([&] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      ++ranOnMain;
    });
  };
  ad->LoadAd({});
  double t = 0;
  // A default thread id stands for no thread, so it marks that no notification has been made yet.
  // The one-second limit ends the loop if none comes.
  while (madeOn == std::thread::id() && t < 1) {
    t += kFrame;
    service->OnFrame(t);
  }
#ifdef TILEFALL_NO_THREADS
  EXPECT_EQ(madeOn, mainThread) << "no worker: the frame makes them where it would wait";
#else
  EXPECT_NE(madeOn, mainThread);
#endif
  // Fifteen frames of 1/60 s add up to 0.25 s, give or take rounding, so the load is due in frame
  // 15 or 16.
  EXPECT_GE(t, 0.25);
  EXPECT_LT(t, 0.25 + 2 * kFrame);
  EXPECT_EQ(ranOnMain, 0) << "not in the frame that made it";
  EXPECT_TRUE(ad->IsLoaded());
  service->OnFrame(t + kFrame);
  EXPECT_EQ(ranOnMain, 1);
}

TEST_F(Threads, ControllerSeesALoadOnlyInTheFrameAfterItsNotification) {
  platform::LocalAdSettings settings;
  auto& c = Start(settings, false);
  c.adInterPosition = "Main Menu";
  c.RequestInterstitialAd();
  int frames = 0;
  // The loop stops right after the frame in which the ad first reports itself loaded, so the
  // checks below can tell that frame from the next. 120 frames, or 2 s, is the limit.
  while (!c.adInterstitial->IsLoaded() && frames < 120) {
    engine.RunFrame(kFrame);
    ++frames;
  }
  ASSERT_TRUE(c.adInterstitial->IsLoaded());
  // The ad's own state runs ahead of the controller here: IsLoaded is already true while the
  // handler that sends the event is still queued.
  EXPECT_EQ(Sent("ad_inter_load_success"), 0);
  engine.RunFrame(kFrame);
  EXPECT_EQ(Sent("ad_inter_load_success"), 1);
}

TEST_F(Threads, SameSeedSameOutcomes) {
  auto outcomes = [](uint64_t seed) {
    platform::LocalAdSettings s;
    s.fill = 0.5;
    s.seed = seed;
    platform::LocalAdService service(s);
    // Declared after the service, so the ads are destroyed before the service that made them.
    std::vector<std::unique_ptr<platform::Ad>> made;
    std::string result;
    for (int i = 0; i < 16; ++i) {
      made.push_back(service.CreateRewarded("unit"));
      made.back()->events().OnAdLoaded = [&result] { result += 'L'; };
      made.back()->events().OnAdFailedToLoad = [&result](const platform::LoadAdError&) {
        result += 'F';
      };
      made.back()->LoadAd({});
    }
    // One jump to 1 s passes the default latency for all 16 loads, so a single call gives every
    // answer.
    service.OnFrame(1);
    return result;
  };
  EXPECT_EQ(outcomes(5), outcomes(5));
  // Sixteen letters mean that each ad answered; without this, two empty strings would pass the
  // comparison above.
  EXPECT_EQ(outcomes(5).size(), 16u);
  EXPECT_NE(outcomes(5), outcomes(6));
}

TEST(AdSettingsText, ReadsKnownKeysAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The refused texts cover a value above the range, one below it, an unknown key, a key without a
  // value, trailing characters and a NaN, which plain range comparisons can miss because they are
  // false for it.
  const Case cases[] = {{"fill=0.8,latency=0.5", true},
                        {"fail=1,close=0,paid=20", true},
                        {"fill=2", false},
                        {"latency=-1", false},
                        {"colour=1", false},
                        {"fill", false},
                        {"fill=0.5x", false},
                        {"paid=nan", false}};
  for (const Case& k : cases) {
    platform::LocalAdSettings s;
    // The parser returns a value only when it refuses the text, so an empty result means success.
    EXPECT_EQ(!platform::ParseLocalAdSettings(k.text, s).has_value(), k.ok) << k.text;
  }
  platform::LocalAdSettings s;
  ASSERT_FALSE(platform::ParseLocalAdSettings("fill=0.8,latency=0.25,paid=5", s));
  EXPECT_EQ(s.fill, 0.8);
  EXPECT_EQ(s.latency, 0.25);
  EXPECT_EQ(s.paid, 5);
}

}  // namespace
}  // namespace ads_test
