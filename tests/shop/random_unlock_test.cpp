/*
 * Runs the shop's random unlock for cash on the Common tab, from the press to the unlocked skin.
 * The tab has six skins, so owning the first n leaves 6 - n candidates. A press takes the price of
 * 500 at once and holds isOnRandom while a highlight moves among the candidates; the one it ends
 * on is unlocked. The tests wait for that flag to drop before they read the final state.
 */
#include "engine/ui/text.hpp"
#include "shop_fixture.hpp"

namespace shop_test {
namespace {

using game::ManagerData;

class RandomUnlock : public ShopFixture {
 protected:
  // Owns Common skins 1..owned, opens the shop on the Common tab with `cash`.
  void OpenCommon(int owned, float cash, uint64_t seed = 7) {
    // Start() wipes the data folder, so the owned skins and the cash can only be stored after it.
    Start(std::nullopt, seed);
    for (int id = 1; id <= owned; ++id)
      Own(TypePlayer::Common, id);
    ManagerData::TotalCash(cash);
    OpenShop();
    Tap("TabCommon");
    Run(0.6);
  }
  // Presses the random unlock for cash; the seconds until it is done.
  double PressAndWait() {
    Tap("UnlockCashRandomButton");
    // Taken after Tap() has run its frames, so the unlock frames among those are left out. If the
    // unlock hangs, the wait gives up after 10 seconds.
    double start = engine().time().time;
    RunWhile([this] { return Shop().isOnRandom; }, 10);
    return engine().time().time - start;
  }
};

// Owning skins 1 to 5 leaves skin 6 as the one candidate, so the outcome does not depend on the
// seed.
TEST_F(RandomUnlock, ALoneCandidateUnlocksAfterOnePop) {
  OpenCommon(5, 500);
  const int unlockedBefore = ManagerData::CountUnlocked();
  ASSERT_EQ(Tab("Common").ListCashUnLockRandom.size(), 1u);
  double seconds = PressAndWait();
  EXPECT_LT(seconds, 0.2) << "no highlight loop";
  EXPECT_TRUE(Cell("Common", 6).isUnlocked);
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Common, 6, Status::Unlocked), 6);
  EXPECT_EQ(ManagerData::CurrentPlayer(), 6);
  EXPECT_EQ(ManagerData::GetPlayerType(6), "Common");
  EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore + 1);
  EXPECT_EQ(Wearing(), "Common_6");
  EXPECT_TRUE(Tab("Common").ListCashUnLockRandom.empty());
  // The tab is complete: only the cash-for-video button, in the middle.
  EXPECT_EQ(Layout(), "0010");
  EXPECT_EQ(Place("CashButtonVideo"), Place("UnlockButtonVideo"));
  EXPECT_TRUE(Shop().CashButtonVideo->interactable);
}

// Each draw differs from the last index and starts away from 0, so two candidates
// alternate and the default three seconds (13 highlights) always end on the second.
TEST_F(RandomUnlock, TwoCandidatesAlwaysEndOnTheSecond) {
  for (uint64_t seed : {3u, 7u, 11u, 20261225u}) {
    SCOPED_TRACE(seed);
    OpenCommon(4, 500, seed);
    ASSERT_EQ(Tab("Common").ListCashUnLockRandom.size(), 2u);
    // The tab already has a shopItem before the press; it is not counted as a highlight until the
    // selection has changed.
    game::ShopItem* before = Tab("Common").shopItem;
    std::vector<game::ShopItem*> highlighted;
    Tap("UnlockCashRandomButton");
    for (int frame = 0; frame < 600; ++frame) {
      game::ShopItem* now = Tab("Common").shopItem;
      // The selection is read once a frame and a highlight lasts several frames, so repeats are
      // dropped. Reading it before the isOnRandom test keeps the last highlight.
      if (now != before && (highlighted.empty() || highlighted.back() != now)) {
        highlighted.push_back(now);
      }
      if (!Shop().isOnRandom) break;
      Run(kFrame);
    }
    ASSERT_FALSE(Shop().isOnRandom);
    EXPECT_TRUE(Cell("Common", 6).isUnlocked);
    EXPECT_FALSE(Cell("Common", 5).isUnlocked);
    // The frame alternates 6, 5, 6, ... 13 times.
    ASSERT_EQ(highlighted.size(), 13u);
    for (size_t k = 0; k < highlighted.size(); ++k)
      EXPECT_EQ(highlighted[k], &Cell("Common", k % 2 ? 5 : 6)) << k;
    EXPECT_EQ(Tab("Common").ListCashUnLockRandom.size(), 1u);
    EXPECT_EQ(Layout(), "1100") << "one candidate left";
    // Ends this run before the next Start() wipes the data folder they share; otherwise the old
    // session would live on while the new one is made.
    session.reset();
  }
}

TEST_F(RandomUnlock, ChargesThePriceBeforeTheHighlightAndIgnoresClosing) {
  OpenCommon(1, 1200);
  const int unlockedBefore = ManagerData::CountUnlocked();
  Tap("UnlockCashRandomButton");
  EXPECT_TRUE(Shop().isOnRandom);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 700);
  EXPECT_EQ(Shop().totalCash->textCash->text, "700");
  EXPECT_FALSE(Shop().UnlockCashRandomButton->interactable);
  EXPECT_FALSE(Shop().UnlockRandomButtonVideo->interactable);
  Tap("ButtonCloseShop");
  EXPECT_TRUE(Shown("ShopPanel")) << "closing waits for the unlock";
  Tap("TabRare");
  EXPECT_EQ(Shop().currentTab, &Tab("Common")) << "and so does a tab change";
  RunWhile([this] { return Shop().isOnRandom; }, 10);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 700) << "charged once";
  EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore + 1);
  // Five candidates, skins 2 to 6, less the one just unlocked.
  EXPECT_EQ(Tab("Common").ListCashUnLockRandom.size(), 4u);
  EXPECT_TRUE(Shop().UnlockCashRandomButton->interactable) << "700 still covers 500";
}

TEST_F(RandomUnlock, TheCashButtonWaitsForThePrice) {
  const struct {
    float cash;
    // The price itself is enough: 500 can be pressed and leaves 0, while 499 cannot.
    bool pressable;
  } cases[] = {{499, false}, {500, true}, {5000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cash);
    OpenCommon(1, c.cash);
    const int unlockedBefore = ManagerData::CountUnlocked();
    EXPECT_EQ(Shop().UnlockCashRandomButton->interactable, c.pressable);
    // Tap() asks only that the button is shown and on top, so the disabled button is tapped too
    // and must ignore it.
    Tap("UnlockCashRandomButton");
    // Longer than the three seconds of highlights, so a purchase has finished by the checks below.
    Run(4);
    EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore + (c.pressable ? 1 : 0));
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), c.pressable ? c.cash - 500 : c.cash);
    session.reset();
  }
}

}  // namespace
}  // namespace shop_test
