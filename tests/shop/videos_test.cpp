/*
 * Checks what the shop pays, charges and unlocks around video ads, using local ads with short,
 * fixed timings. QuickAds decides through its fill whether an ad can load at all, and the
 * fixture's event lists record what the ads did, such as show, closed or refused. WatchThrough
 * ties a button press to the end of its ad, so the tests can compare cash and skin state right
 * after the reward. Tests that loop over cases end the session after each row before starting the
 * next.
 */
#include <algorithm>

#include "engine/ui/text.hpp"
#include "game/ads/admob_controller.hpp"
#include "shop_fixture.hpp"

namespace shop_test {
namespace {

using game::ManagerData;

// A fill of 1 makes ads available and 0 leaves every request without one. The short times keep an
// ad well within the limits the tests wait for.
platform::LocalAdSettings QuickAds(double fill) {
  platform::LocalAdSettings ads;
  ads.fill = fill;
  ads.latency = 0.2;
  ads.interstitialSeconds = 1;
  ads.closeButtonAfter = 0.5;
  ads.rewardedSeconds = 1;
  return ads;
}

class Videos : public ShopFixture {
 protected:
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(rewarded.begin(), rewarded.end(), what));
  }
  // Presses a button and waits until the rewarded ad it shows has closed.
  void WatchThrough(const std::string& button) {
    // Taken before the tap, so the wait ends on a new close and not on one from an earlier ad. The
    // limit of 10 stops the wait when no ad ever closes, and the checks that follow then fail.
    int closed = Count("closed");
    Tap(button);
    RunWhile([&] { return Count("closed") == closed; }, 10);
    Run(0.2);
  }
};

// The shop button asks for an interstitial first ("LevelCompletePanel"); the shop opens
// when it closes, or at once when ads are removed.
TEST_F(Videos, AnInterstitialMayComeBeforeTheShop) {
  const struct {
    int removeAds;
    int shown;
  } cases[] = {{0, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removeAds);
    Start(QuickAds(1));
    ManagerData::RemoveAds(c.removeAds);
    // The setting is written after Start, when the controller is already running, so it has to be
    // told to look again.
    if (c.removeAds) game::AdmobController::instance->CheckremoveAds();
    // Past the level interstitials start at, and no gap since the last one.
    ManagerData::Level(ManagerData::levelStartShowInter());
    game::AdmobController::instance->CheckInterStartShow();
    ManagerData::timeIntervalInter(0);
    // Longer than the ad latency of 0.2, so an interstitial has time to load before the shop
    // button asks for one.
    Run(0.5);
    // Drops the events from startup, so the count below belongs to this one tap.
    interstitial.clear();
    Tap("ButtonShop");
    EXPECT_EQ(std::count(interstitial.begin(), interstitial.end(), "show"), c.shown);
    // Checked with no time run since the tap: with an ad on screen the shop is still shut, and
    // with ads removed it is already open.
    EXPECT_EQ(Shown("ShopPanel"), c.shown == 0);
    RunWhile([this] { return !Shown("ShopPanel"); }, 5);
    EXPECT_TRUE(Shown("ShopPanel"));
    session.reset();
  }
}

TEST_F(Videos, AnAwaitingCellUnlocksAfterItsAmountOfAds) {
  Start(QuickAds(1));
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 2, Status::NewItem, 2);
  // Read after the awaiting status is stored, so the final comparison shows that only finishing
  // the videos adds one.
  const int unlockedBefore = ManagerData::CountUnlocked();
  OpenShop();
  game::ShopItem& cell = Cell("Rare", 2);
  ASSERT_TRUE(cell.isWatchVideo);
  const int needed = cell.amountVideo;
  // With a single ad the loop below would not run and partial progress would go unchecked.
  ASSERT_GE(needed, 2);
  Tap("CellRare2");
  ASSERT_EQ(Layout(), "0001");
  // Stops one ad short of the target. If three are needed, it checks 1/3 and 2/3 with the cell
  // still locked, and the third ad, after the loop, unlocks it.
  for (int watched = 1; watched < needed; ++watched) {
    WatchThrough("UnlockButtonVideo");
    EXPECT_EQ(cell.textAmount->text, std::to_string(watched) + "/" + std::to_string(needed));
    EXPECT_FALSE(cell.isUnlocked);
    EXPECT_EQ(ManagerData::CurrentPlayer(), 1);
  }
  WatchThrough("UnlockButtonVideo");
  EXPECT_EQ(Count("show"), needed);
  EXPECT_TRUE(cell.isUnlocked);
  EXPECT_FALSE(cell.isWatchVideo);
  EXPECT_FALSE(cell.BoxWatchVideo->activeSelf());
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Rare, 2, Status::Unlocked), 2);
  EXPECT_EQ(ManagerData::CurrentPlayer(), 2);
  EXPECT_EQ(ManagerData::GetPlayerType(2), "Rare");
  EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore + 1);
  EXPECT_EQ(Wearing(), "Rare_2");
  // Counted at creation as awaiting, and once more when its videos are complete.
  EXPECT_EQ(Tab("Rare").countItemsUnlocked, 3);
  EXPECT_EQ(Layout(), "0110");
}

TEST_F(Videos, CashForAVideoPaysTwoHundredAfterTheAd) {
  Start(QuickAds(1));
  OpenShop();
  WatchThrough("CashButtonVideo");
  EXPECT_EQ(Count("show"), 1);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 200) << "booked before the cash flies";
  Run(2);
  EXPECT_EQ(Shop().totalCash->textCash->text, "200") << "shown once the cash has landed";
}

// Without a loaded ad the press pops "ADS NOT READY" and nothing is paid, charged or
// unlocked.
TEST_F(Videos, ARewardedAdNotReadyChargesAndUnlocksNothing) {
  const struct {
    const char* tab;
    const char* button;
  } cases[] = {{"Common", "UnlockRandomButtonVideo"},
               {"Rare", "CashButtonVideo"},
               {"Rare", "UnlockButtonVideo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Start(QuickAds(0));
    // Written for every row, since each one also checks that the video count of this cell stays at
    // zero.
    ManagerData::SetPlayerStatus(TypePlayer::Rare, 4, Status::NewItem, 4);
    ManagerData::TotalCash(300);
    const int unlockedBefore = ManagerData::CountUnlocked();
    OpenShop();
    Tap(std::string("Tab") + c.tab);
    Run(0.6);
    // This button belongs to the preview layout 0001, so an awaiting cell must be tapped before it
    // can be pressed.
    if (std::string(c.button) == "UnlockButtonVideo") Tap("CellRare4");
    Tap(c.button);
    // Leaves time for a late payout or a random draw to show up before the checks that nothing
    // happened.
    Run(2);
    EXPECT_EQ(Count("refused"), 1);
    EXPECT_EQ(Count("show"), 0);
    EXPECT_FALSE(Shop().isOnRandom);
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 300);
    EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore);
    EXPECT_EQ(Cell("Rare", 4).videoCheck, 0);
    session.reset();
    // The event list is emptied by hand so that every row counts its refusals from zero.
    rewarded.clear();
  }
}

TEST_F(Videos, RandomUnlockForAVideoLeavesTheCashAlone) {
  Start(QuickAds(1));
  // Enough for the Common cash price of 500, so a charge made by mistake would leave 300 and be
  // noticed.
  ManagerData::TotalCash(800);
  const int unlockedBefore = ManagerData::CountUnlocked();
  OpenShop();
  Tap("TabCommon");
  Run(0.6);
  WatchThrough("UnlockRandomButtonVideo");
  // The draw goes on after the ad has closed, so the skin is counted only once isOnRandom has
  // dropped.
  RunWhile([this] { return Shop().isOnRandom; }, 10);
  EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore + 1);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 800);
  // None of the six Common cells was owned before, so one unlock leaves five candidates.
  EXPECT_EQ(Tab("Common").ListCashUnLockRandom.size(), 5u);
}

}  // namespace
}  // namespace shop_test
