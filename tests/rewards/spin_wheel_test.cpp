// The spin wheel: the zone table at its boundaries, where the needle stops and what that
// pays, one ad and one payment per panel, removed ads, and an ad that is not ready.
#include "reward_fixture.hpp"

namespace rewards_test {
namespace {

// Ownership of the edges is uneven: -62 belongs to the zone below it, while -27 and 27 belong to
// the zone above. The arc includes -90 but not 90. Each inner edge is therefore tested on the edge
// and 0.01 to one side.
TEST(SpinZones, BoundariesBelongToTheRowsTheTableGives) {
  struct Case {
    float z;
    float amount;  // 0: off the arc
    float speed;
  };
  const Case cases[] = {{-90, 180, 80},      {-62, 180, 80},     {-61.99f, 270, 140},
                        {-27.01f, 270, 140}, {-27, 360, 180},    {26.99f, 360, 180},
                        {27, 450, 240},      {89.99f, 450, 240}, {90, 0, 0},
                        {-90.01f, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.z);
    const game::SpinZone* zone = game::SpinController::ZoneOf(k.z);
    if (k.amount == 0) {
      EXPECT_EQ(zone, nullptr);
      continue;
    }
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->amount, k.amount);
    EXPECT_EQ(zone->speed, k.speed);
  }
}

class Spin : public RewardFixture {
 protected:
  // A single step of 20 stays short of 100, so no skin is earned and the panel offers its normal
  // area with the wheel.
  void OpenPanel() {
    data.ListRewardData = {Entry(Type::Common, 2, 20)};
    Build();
    Open();
  }
};

TEST_F(Spin, ANeedleStoppedOnABoundaryPaysThatBoundarysZone) {
  struct Case {
    float angle;
    float direction;  // the way the needle goes on, into the neighbouring zone
    float paid;
  };
  const Case cases[] = {{-62, -1, 180}, {-27, 1, 360}, {27, 1, 450}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angle);
    // With ads removed the press pays inside the call. The flag lives in the settings that Reset
    // drops, so each row sets it again.
    ManagerData::RemoveAds(1);
    OpenPanel();
    spin->Zvalue = k.angle;
    spin->direction = k.direction;
    // The needle may move during this frame, and the direction takes it further into the zone that
    // owns the edge. From -27 at 180 degrees a second it goes 3 degrees to -24, which still pays
    // 360.
    engine.RunFrame(kFrame);
    spin->GetCashReward();
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), k.paid);
    EXPECT_EQ(spin->textRewardCash->text, std::to_string(static_cast<int>(k.paid)));
    float stoppedAt = spin->Zvalue;
    Run(0.5);
    EXPECT_FLOAT_EQ(spin->Zvalue, stoppedAt) << "the needle stands still after the press";
    Reset();
  }
}

TEST_F(Spin, TheNeedleSwingsBetweenTheEndsAndSpeedsUpWhereCashIsHigher) {
  OpenPanel();
  float lowest = 1000, highest = -1000;
  // One crossing takes 28/80 + 35/140 + 54/180 + 63/240, about 1.16 s, so six seconds cover both
  // ends several times.
  for (int i = 0; i < 60 * 6; ++i) {
    engine.RunFrame(kFrame);
    lowest = std::min(lowest, spin->Zvalue);
    highest = std::max(highest, spin->Zvalue);
  }
  EXPECT_LT(lowest, -90);
  // The needle turns only once it is past an end, and its overshoot shows the zone's speed: at
  // most 80/60 = 1.33 degrees on the left and 240/60 = 4 on the right. The 1e-3 absorbs float
  // rounding.
  EXPECT_GT(lowest, -90 - 80.0f / 60 - 1e-3f) << "past -90 by at most one frame's step";
  EXPECT_GT(highest, 90);
  EXPECT_LT(highest, 90 + 240.0f / 60 + 1e-3f);
  EXPECT_FLOAT_EQ(spin->arrow->rotation(), spin->Zvalue);
}

TEST_F(Spin, TwoPressesShowOneAdAndPayOnce) {
  StartAds({});
  OpenPanel();
  spin->Zvalue = 0;
  engine.RunFrame(kFrame);
  spin->GetCashReward();
  spin->GetCashReward();
  normal->WatchVideo->Press();
  Run(0.5);
  service->ClosePresented();
  Run(0.2);
  EXPECT_EQ(Count("ad", "what", "show"), 1);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 360);
  // With the 0.2 s already run this makes 1.6 s since the ad closed, just over the 1.5 s delay.
  Run(1.4);
  EXPECT_TRUE(Loaded()) << "1.5 s after the payment";
}

TEST_F(Spin, RemovedAdsPayAtOnceAndTheNextLevelLoadsAfterOneAndAHalfSeconds) {
  StartAds({});
  ManagerData::RemoveAds(1);
  OpenPanel();
  spin->Zvalue = 50;
  engine.RunFrame(kFrame);
  spin->GetCashReward();
  // No frame runs between the press and this check, so the payment has to happen within the call
  // itself.
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 450);
  EXPECT_EQ(Count("ad", "what", "show"), 0);
  // 87 frames end at 1.45 s and six more at 1.55 s, which puts the 1.5 s load between the two
  // checks.
  Run(1.45);
  EXPECT_FALSE(Loaded());
  Run(0.1);
  EXPECT_TRUE(Loaded());
}

TEST_F(Spin, AnAdNotReadyPaysNothingAndLeavesTheWheelSpent) {
  platform::LocalAdSettings noFill;
  noFill.fill = 0;
  StartAds(noFill);
  OpenPanel();
  spin->GetCashReward();
  Run(3);
  // The second press must do nothing, which the popup count of one below confirms.
  spin->GetCashReward();
  Run(1);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 0);
  EXPECT_EQ(Count("popup"), 1);
  EXPECT_FALSE(Loaded());
  complete->GetCashReward(90);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 90) << "the panel's other way out still pays";
}

TEST_F(Spin, TheWheelAndTheClaimPayOneOfThemOnly) {
  const struct {
    const char* first;
    float paid;
  } cases[] = {{"spin", 360}, {"claim", 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    StartAds({});
    ManagerData::RemoveAds(1);
    OpenPanel();
    spin->Zvalue = 0;
    engine.RunFrame(kFrame);
    const bool spinFirst = std::string(c.first) == "spin";
    if (spinFirst) spin->GetCashReward();
    // Whichever call comes second must be ignored: with the spin first the total stays 360 instead
    // of 450.
    complete->GetCashReward(90);
    if (!spinFirst) spin->GetCashReward();
    Run(0.5);
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), c.paid);
    Run(1.1);
    EXPECT_TRUE(Loaded());
    Reset();
  }
}

TEST_F(Spin, AClaimWhileTheWheelsAdIsOnItsWayIsTheOnePayment) {
  StartAds({});
  OpenPanel();
  spin->Zvalue = 0;
  engine.RunFrame(kFrame);
  spin->GetCashReward();
  complete->GetCashReward(90);
  Run(0.5);
  // Closing the ad brings its reward after the claim has paid. Were it booked as well, the total
  // would be 90 + 360 = 450.
  service->ClosePresented();
  Run(0.2);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 90) << "the wheel's reward comes after the claim";
  Run(1.4);
  EXPECT_TRUE(Loaded());
}

}  // namespace
}  // namespace rewards_test
