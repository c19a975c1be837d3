// Cash is booked before the pictures move: the stored total is right at once, the counter
// catches up when the pictures arrive, and a second reward during a flight loses nothing.
#include "reward_fixture.hpp"

namespace rewards_test {
namespace {

// Pays out cash and steps time forward, comparing the stored total, the counter's text and the
// flying pictures along the way. SetUp builds and opens the screen, Reward starts a flight from
// the spin button to the counter, and Run lets it play. ManagerData::TotalCash sets the total when
// given a value and reads it otherwise.
class Cash : public RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    Build();
    Open();
  }
  void Reward(float amount) {
    cash->CashReward(normal->Spin->transform().position(), counter->transform(),
                     counter->transform(), engine::Vector3::one() * 1.2f,
                     game::CashSource::SpinWheel, amount, counter);
  }
  int Flying() const {
    int n = 0;
    // Entries can outlast their pictures, so only those that still resolve are counted.
    for (const auto& ref : cash->ListCashClone)
      n += ref.Get() != nullptr;
    return n;
  }
};

TEST_F(Cash, StoredCashIsRightWhileThePicturesStillFly) {
  ManagerData::TotalCash(100);
  // Puts the 100 on the counter first, so the old text is known while the pictures fly.
  counter->CalculatorCash();
  Reward(180);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 280);
  EXPECT_EQ(Flying(), 10);
  Run(0.7);
  EXPECT_EQ(counter->textCash->text, "100") << "the counter waits for the pictures";
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 280);
  Run(0.2);
  EXPECT_EQ(counter->textCash->text, "280");
  EXPECT_EQ(Flying(), 0);
  EXPECT_TRUE(cash->ListCashClone.empty());
}

TEST_F(Cash, PicturesBurstAroundTheStartAndEndOnTheCounter) {
  engine::Vector3 origin = normal->Spin->transform().position();
  Reward(90);
  Run(0.45);
  // Turns the burst's reach of 160 from the counter's own units into world units.
  float unit = counter->transform().lossyScale().x;
  bool spread = false;
  for (const auto& ref : cash->ListCashClone) {
    engine::Vector3 p = ref.Get()->transform().position();
    EXPECT_LE(std::abs(p.x - origin.x), 160 * unit + 1e-3f);
    EXPECT_LE(std::abs(p.y - origin.y), 160 * unit + 1e-3f);
    spread = spread || std::abs(p.x - origin.x) > 1;
    EXPECT_EQ(ref.Get()->transform().localScale(), engine::Vector3::one() * 1.2f);
  }
  EXPECT_TRUE(spread);
}

TEST_F(Cash, ASecondRewardDuringAFlightBooksBoth) {
  Reward(180);
  Run(0.3);
  Reward(90);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 270);
  Run(2);
  EXPECT_EQ(counter->textCash->text, "270");
}

TEST_F(Cash, WithoutTheEffectTheCashIsStillBooked) {
  engine.Destroy(cash->gameObject());
  // The frame lets the destruction take effect before the instance is checked.
  engine.RunFrame(kFrame);
  ASSERT_EQ(game::CashEffect::instance, nullptr);
  ManagerData::RemoveAds(1);
  spin->GetCashReward();
  EXPECT_GT(ManagerData::TotalCash(), 0);
  EXPECT_EQ(counter->textCash->text, game::NumberText(ManagerData::TotalCash()));
}

TEST(CashText, WholeAmountsWithoutDecimals) {
  struct Case {
    float value;
    const char* text;
  };
  // A float holds 1e12 as 999999995904, yet the text is the rounded 1e+12.
  const Case cases[] = {{180, "180"}, {0, "0"}, {-90, "-90"}, {12.5f, "12.5"}, {1e12f, "1e+12"}};
  for (const Case& k : cases)
    EXPECT_EQ(game::NumberText(k.value), k.text) << k.value;
}

}  // namespace
}  // namespace rewards_test
