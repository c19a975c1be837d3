// The wallet books every payment in the stored cash and then sends the analytics event of
// its path, or none; a charge above what is held leaves nothing and loses no later cash.
#include "game/rewards/wallet.hpp"

#include "reward_fixture.hpp"

namespace rewards_test {
namespace {

using game::CashPlace;
using game::CashSource;
using game::Wallet;

class WalletTest : public RewardFixture {
 protected:
  // The kinds of the trace's events from the first cash pref write on: "pref" or the
  // analytics event's name.
  std::vector<std::string> CashEvents() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      const std::string ev = e.Find("ev")->AsString();
      if (ev == "pref" && e.Find("key")->AsString() == "TotalCash") out.push_back(ev);
      if (ev == "analytics" && !out.empty()) out.push_back(e.Find("name")->AsString());
    }
    return out;
  }
  // The value of the last stored cash write.
  double Written() const {
    double value = -1;
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == "pref" && e.Find("key")->AsString() == "TotalCash")
        value = e.Find("value")->AsFloat();
    }
    return value;
  }
  std::string Param(const std::string& name) const {
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() != "analytics") continue;
      if (const auto* v = e.Find("params")->Find(name)) return v->AsString();
    }
    return "";
  }
};

TEST_F(WalletTest, EarningBooksTheCashThenSendsItsPathsEvent) {
  const struct {
    CashSource source;
    float amount;
    const char* event;  // nullptr: the path sends none
    const char* label;
    const char* value;
  } cases[] = {
      {CashSource::LevelComplete, 90.7f, "earn_virtual_currency", "Level Complete Reward", "90"},
      {CashSource::ShopVideo, 200, "earn_virtual_currency", "Shop", "200"},
      {CashSource::SpinWheel, 270, nullptr, "", ""},
      {CashSource::LoseIt, 90, nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    StartAds({});
    ManagerData::TotalCash(100);
    events.clear();
    Wallet::Earn(c.source, c.amount);
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 100 + c.amount);
    std::vector<std::string> expected{"pref"};
    if (c.event) expected.push_back(c.event);
    EXPECT_EQ(CashEvents(), expected);
    EXPECT_EQ(Param("source"), c.label);
    EXPECT_EQ(Param("virtual_currency_name"), c.event ? "Cash" : "");
    EXPECT_EQ(Param("value"), c.value);
    Reset();
  }
}

TEST_F(WalletTest, SpendingChargesTheFullPriceEvenAboveWhatIsHeld) {
  const struct {
    float held, price, written, left;
    const char* value;
  } cases[] = {{700, 500.5f, 199.5f, 199.5f, "500"}, {100, 500, -400, 0, "500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    StartAds({});
    ManagerData::TotalCash(c.held);
    events.clear();
    Wallet::Spend(CashPlace::ShopRandomUnlock, c.price);
    EXPECT_FLOAT_EQ(Written(), c.written) << "stored as charged; read back as no less than 0";
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), c.left);
    EXPECT_EQ(CashEvents(), (std::vector<std::string>{"pref", "spend_virtual_currency"}));
    EXPECT_EQ(Param("item_name"), "Shop");
    EXPECT_EQ(Param("virtual_currency_name"), "Cash");
    EXPECT_EQ(Param("value"), c.value) << "the event carries the full price";
    Wallet::Earn(CashSource::LoseIt, 90);
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), c.left + 90) << "a later earning counts in full";
    Reset();
  }
}

TEST_F(WalletTest, WithoutAnAnalyticsControllerTheCashIsStillBooked) {
  Wallet::Earn(CashSource::LevelComplete, 180);
  Wallet::Spend(CashPlace::ShopRandomUnlock, 30);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 150);
  EXPECT_EQ(Count("analytics"), 0);
}

}  // namespace
}  // namespace rewards_test
