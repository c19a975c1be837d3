#include <algorithm>

#include "shop_fixture.hpp"

namespace shop_test {
namespace {

using game::ManagerData;

// The hunter bot in a run of several matches with cash to spend: some matches start with a
// look into the shop that buys a random unlock for a price the cash covers and closes the
// shop again, and every match is still played.
TEST(HunterShopVisits, BuyWhatTheCashCoversAndCloseTheShop) {
  engine::log::SetStderr(false);
  fs::path dir = fs::temp_directory_path() / ("tilefall_shop_bot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  app::RunOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.seed = 5;
  options.bot = "hunter";
  options.matches = 8;
  options.tapAt = 1;
  std::vector<std::string> presses;
  // Every cash write with the button pressed last before it.
  std::vector<std::pair<std::string, float>> cash;
  {
    auto session = app::Session::Start(options);
    ASSERT_TRUE(session);
    engine::Trace::SetListener([&](const engine::json::Value& e) {
      std::string ev = e.Find("ev")->AsString();
      if (ev == "press") presses.push_back(e.Find("button")->AsString());
      if (ev == "pref" && e.Find("key")->AsString() == "TotalCash") {
        cash.emplace_back(presses.empty() ? "" : presses.back(),
                          static_cast<float>(e.Find("value")->AsFloat()));
      }
    });
    ManagerData::TotalCash(2600);
    cash.clear();
    for (int frame = 0; frame < 60 * 60 * 20 && !session->Finished(); ++frame) {
      session->engine().RunFrame(kFrame);
      session->AfterFrame();
      // While the shop is open the match waits.
      if (game::ShopController::instance && game::ShopController::instance->ShopPanel &&
          game::ShopController::instance->ShopPanel->activeInHierarchy()) {
        EXPECT_FALSE(game::GamePlayController::instance->isStart);
      }
    }
    EXPECT_TRUE(session->Finished());
    engine::Trace::SetListener(nullptr);
  }
  auto count = [&](const std::string& name) {
    return std::count(presses.begin(), presses.end(), name);
  };
  EXPECT_GE(count("ButtonShop"), 1);
  EXPECT_EQ(count("ButtonShop"), count("ButtonCloseShop"));
  EXPECT_LT(count("ButtonShop"), 8) << "only some matches get a visit";
  EXPECT_EQ(count("ButtonTapToPlay"), 8);
  // Each purchase takes one tab price; the won matches' rewards only ever add.
  ASSERT_GE(count("UnlockCashRandomButton"), 1);
  long purchases = 0;
  float before = 2600;
  for (const auto& [press, now] : cash) {
    float price = before - now;
    if (press == "UnlockCashRandomButton") {
      ++purchases;
      EXPECT_TRUE(price == 500 || price == 1000 || price == 2000) << price;
    } else {
      EXPECT_LT(price, 0) << "only a purchase takes cash, not " << press;
    }
    EXPECT_GE(now, 0) << "never bought what the cash did not cover";
    before = now;
  }
  EXPECT_EQ(purchases, count("UnlockCashRandomButton"));
  fs::remove_all(dir);
  engine::log::SetStderr(true);
}

}  // namespace
}  // namespace shop_test
