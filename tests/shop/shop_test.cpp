/*
 * Drives the whole shop through taps and simulated time, then compares what the screen shows with
 * what ManagerData has stored. A test first calls Start, writes any cash or skin status it needs,
 * and only then opens the shop, so the cells and tabs come up in that state. The Opening tests
 * look at tabs, prices and the staggered appearance of cells, while the Taps tests follow the
 * selection, preview and closing rules. Layout condenses the visible action buttons into four
 * digits, which change with the tab and during a preview.
 */
#include <algorithm>

#include "engine/ui/text.hpp"
#include "shop_fixture.hpp"

namespace shop_test {
namespace {

using game::ManagerData;

class Opening : public ShopFixture {};

TEST_F(Opening, AFreshInstallOpensOnTheRareTabWithCellOneSelectedAndOwned) {
  Start();
  OpenShop();
  game::ShopController& shop = Shop();
  ASSERT_NE(shop.currentTab, nullptr);
  EXPECT_EQ(shop.currentTab, &Tab("Rare"));
  EXPECT_TRUE(Shown("ItemsRare"));
  EXPECT_FALSE(Shown("ItemsCommon"));
  game::ShopItem& first = Cell("Rare", 1);
  EXPECT_TRUE(first.isUnlocked);
  EXPECT_EQ(Tab("Rare").shopItem, &first);
  EXPECT_TRUE(first.FrameSelected->activeSelf());
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Rare, 1, Status::Unlocked), 1);
  for (int id = 2; id <= 6; ++id) {
    EXPECT_FALSE(Cell("Rare", id).isUnlocked) << id;
    EXPECT_FALSE(Cell("Rare", id).FrameSelected->activeSelf()) << id;
  }
  // Six cells less the one already owned leaves five candidates for a random unlock, and the owned
  // one is what countItemsUnlocked counts.
  EXPECT_EQ(Tab("Rare").ListCashUnLockRandom.size(), 5u);
  EXPECT_EQ(Tab("Rare").countItemsUnlocked, 1);
  // Rare: random for cash, and cash for a video in button 1's place.
  EXPECT_EQ(Layout(), "0110");
  // The two video buttons share one spot, so a layout must not show both at once; Common shows the
  // random one, and the other tabs the cash one.
  EXPECT_EQ(Place("CashButtonVideo"), Place("UnlockRandomButtonVideo"));
  EXPECT_EQ(shop.textUnlockCashRandomValue->text, "1000");
  EXPECT_FALSE(shop.UnlockCashRandomButton->interactable) << "no cash yet";
  EXPECT_TRUE(game::GamePlayController::instance->isInShop);
  EXPECT_EQ(Wearing(), "Rare_1");
  EXPECT_FALSE(Shown("MainScreen"));
  EXPECT_TRUE(Shown("LightShop"));
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "ButtonShop"), 1);
}

TEST_F(Opening, TabsShowTheirOwnLayoutPriceAndCells) {
  const struct {
    const char* tab;
    const char* layout;
    const char* price;
  } cases[] = {{"Common", "1100", "500"}, {"Epic", "0110", "2000"}, {"Legend", "0110", "4000"}};
  Start();
  // Set between the prices so that one tap through the tabs sees both states: 600 pays for 500 but
  // not for 2000 or 4000.
  ManagerData::TotalCash(600);
  OpenShop();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    Tap(std::string("Tab") + c.tab);
    // The cells of a tab come in over time, and 0.6 is the same total wait after which the
    // one-by-one test below finds all six.
    Run(0.6);
    EXPECT_EQ(Shop().currentTab, &Tab(c.tab));
    EXPECT_EQ(Layout(), c.layout);
    EXPECT_EQ(Shop().textUnlockCashRandomValue->text, c.price);
    EXPECT_EQ(Shop().UnlockCashRandomButton->interactable, std::string(c.tab) == "Common")
        << "600 covers only the Common price";
    EXPECT_TRUE(Shown("Items" + std::string(c.tab)));
    EXPECT_FALSE(Shown("ItemsRare"));
    for (int id = 1; id <= 6; ++id)
      EXPECT_TRUE(Shown(std::string("Cell") + c.tab + std::to_string(id))) << id;
  }
}

// Samples the number of visible cells three times: below six right after the tap, between one and
// five at 0.2, and six at 0.6. The exact pace is left open, so the delay per cell can change a
// little without breaking the test.
TEST_F(Opening, CellsOfATabAppearOneByOne) {
  Start();
  Tap("ButtonShop");
  auto shownCells = [this] {
    int n = 0;
    for (int id = 1; id <= 6; ++id)
      n += Shown("CellRare" + std::to_string(id));
    return n;
  };
  EXPECT_LT(shownCells(), 6);
  Run(0.2);
  int partway = shownCells();
  EXPECT_GT(partway, 0);
  EXPECT_LT(partway, 6);
  Run(0.4);
  EXPECT_EQ(shownCells(), 6);
}

class Taps : public ShopFixture {};

// Only the last gap differs between the rows. The 0.35 pause before it must not count as quick
// either, because the slow row expects the shop to be still open at the end; the limit therefore
// lies above 0.05 and below about 0.35.
TEST_F(Taps, TwoQuickTapsOnTheCurrentSkinCloseTheShopSlowOnesDoNot) {
  const struct {
    double gap;
    bool closes;
  } cases[] = {{0.05, true}, {0.45, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    Start();
    OpenShop();
    Tap("CellRare1");
    Run(0.35);  // the first tap counts from the previous one, long ago
    Tap("CellRare1");
    Run(c.gap);
    Tap("CellRare1");
    Run(0.1);
    EXPECT_EQ(Shown("ShopPanel"), !c.closes);
    EXPECT_EQ(Shown("MainScreen"), c.closes);
    EXPECT_EQ(game::GamePlayController::instance->isInShop, !c.closes);
    EXPECT_EQ(Shown("LightShop"), !c.closes);
    // Each row calls Start again, so the session of this row is ended first and no tap timing
    // carries over.
    session.reset();
  }
}

TEST_F(Taps, ChoosingAnOwnedSkinStoresItAndPutsItOn) {
  Start();
  // Ownership is written before the shop opens, so the Epic cell is already unlocked when it is
  // tapped.
  Own(TypePlayer::Epic, 4);
  OpenShop();
  Tap("TabEpic");
  Run(0.6);
  Tap("CellEpic4");
  // The id alone does not name a skin, since every tab has a cell 4. The rarity is stored
  // separately under that id, and the two together give Epic_4.
  EXPECT_EQ(ManagerData::CurrentPlayer(), 4);
  EXPECT_EQ(ManagerData::GetPlayerType(4), "Epic");
  EXPECT_EQ(Wearing(), "Epic_4");
  EXPECT_TRUE(Cell("Epic", 4).FrameSelected->activeSelf());
  EXPECT_EQ(Tab("Epic").shopItem, &Cell("Epic", 4));
  // A locked cell does nothing.
  Tap("CellEpic5");
  EXPECT_EQ(ManagerData::CurrentPlayer(), 4);
  EXPECT_EQ(Wearing(), "Epic_4");
  Tap("ButtonCloseShop");
  EXPECT_FALSE(Shown("ShopPanel"));
  EXPECT_EQ(Wearing(), "Epic_4");
  EXPECT_FALSE(game::GamePlayController::instance->isInShop);
}

TEST_F(Taps, TheSecondTapOnAnAwaitingCellEndsThePreview) {
  Start();
  // The stored value equals the id, which is the form that marks a skin as awaiting its videos.
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 3, Status::NewItem, 3);
  OpenShop();
  game::ShopItem& awaiting = Cell("Rare", 3);
  EXPECT_TRUE(awaiting.isWatchVideo);
  EXPECT_TRUE(awaiting.BoxWatchVideo->activeSelf());
  EXPECT_EQ(awaiting.textAmount->text, "0/" + std::to_string(awaiting.amountVideo));
  EXPECT_EQ(Tab("Rare").countItemsUnlocked, 2) << "an awaiting cell counts as done";
  EXPECT_EQ(Tab("Rare").ListCashUnLockRandom.size(), 4u) << "and is no random candidate";

  Tap("CellRare3");
  EXPECT_EQ(Wearing(), "Rare_3");
  // During a preview the shop's currentId moves to 3 while the stored player stays 1. Ending the
  // preview relies on that difference to find the skin to go back to.
  EXPECT_EQ(Shop().currentId, 3);
  EXPECT_EQ(Shop().shopItem, &awaiting);
  EXPECT_EQ(ManagerData::CurrentPlayer(), 1) << "a preview stores nothing";
  EXPECT_EQ(Layout(), "0001");
  EXPECT_TRUE(awaiting.FrameSelected->activeSelf());

  // Longer than the 0.45 gap that counts as slow in the double-tap test, so the next tap ends the
  // preview and is not taken as half of a quick pair.
  Run(0.5);
  Tap("CellRare3");
  EXPECT_EQ(Wearing(), "Rare_1");
  EXPECT_EQ(Shop().currentId, 1);
  EXPECT_EQ(Layout(), "0110");
  // The presses are reset while the preview is still on, so the frame stays put.
  EXPECT_EQ(Tab("Rare").shopItem, &awaiting);
  // With the count back at zero the next tap on this cell is a first press again, which is why the
  // tap below starts a new preview.
  EXPECT_EQ(awaiting.countPress, 0);

  // Closing during a preview puts the stored skin back on as well.
  Tap("CellRare3");
  EXPECT_EQ(Wearing(), "Rare_3");
  Tap("ButtonCloseShop");
  EXPECT_EQ(Wearing(), "Rare_1");
}

}  // namespace
}  // namespace shop_test
