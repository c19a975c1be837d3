/*
 * Checks the bots' steering one decision at a time: each test fills in a MatchView by hand, passes
 * it to Decide and looks at the stick that comes back, where no value means letting go. No match
 * runs, so time moves only through the view's clock. The hunter remembers what earlier calls
 * showed it, so its calls must come in rising time order. The last tests cover making bots by name
 * and drawing buttons from a reward panel.
 */
#include <gtest/gtest.h>

#include "bots/bot.hpp"
#include "bots/reward_panel_choice.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"

namespace {

using bots::HunterBot;
using bots::MatchView;
using engine::Vector2;
using engine::Vector3;

// `strength` is the expected stick length; it goes unread when `lets_go` is set, because the test
// returns before using it.
struct TowardsCase {
  const char* name;
  Vector3 to;
  bool lets_go;
  float strength;
};

void PrintTo(const TowardsCase& c, std::ostream* os) {
  *os << c.name;
}

class Towards : public ::testing::TestWithParam<TowardsCase> {};

TEST_P(Towards, PushesFullyFarAwayEasesInNearAndLetsGoOnTheSpot) {
  std::optional<Vector2> s = bots::Bot::Towards({0, 0, 0}, GetParam().to);
  ASSERT_EQ(!s.has_value(), GetParam().lets_go);
  if (!s) return;
  EXPECT_NEAR(s->magnitude(), GetParam().strength, 1e-4f);
  Vector2 flat{GetParam().to.x, GetParam().to.z};
  EXPECT_NEAR(Vector2::Dot(s->normalized(), flat.normalized()), 1, 1e-4f);
}

// Far is 5 units away once the height of 5 is ignored (3 and 4 on the floor), so the push is
// capped at 1. Near and Close push by their own distance, while OnTheSpot, about 0.22 away, gives
// no input.
INSTANTIATE_TEST_SUITE_P(Distances, Towards,
                         ::testing::Values(TowardsCase{"Far", {3, 5, 4}, false, 1},
                                           TowardsCase{"Near", {0, 0, -0.6f}, false, 0.6f},
                                           TowardsCase{"Close", {0.32f, 0, 0}, false, 0.32f},
                                           TowardsCase{"OnTheSpot", {0.1f, 0, 0.2f}, true, 0}));

// A turn as the hunter sees it: the player, one safe tile, one opponent.
class Hunter : public ::testing::Test {
 protected:
  MatchView View(double now, Vector3 player, bool painted, Vector3 prey, bool floorWhole = true) {
    MatchView v;
    v.playing = true;
    v.now = now;
    v.player = player;
    if (painted) v.safeTiles = {kTile};
    v.opponents = {prey};
    v.floorWhole = floorWhole;
    return v;
  }
  // Unit length on the floor plane, with z as the stick's y: a dot product near 1 then asks for a
  // full push as well as the right direction.
  static Vector2 Dir(Vector3 from, Vector3 to) {
    return Vector2(to.x - from.x, to.z - from.z).normalized();
  }
  static constexpr Vector3 kTile{2.7f, 0, 0};
  // Declared before the bot, which is built from it. Each test gets a new fixture, so the hunter
  // starts with no remembered painting.
  engine::Engine engine;
  HunterBot bot{engine};
};

TEST_F(Hunter, HuntsWhenNothingIsPaintedAndGoesToTheTileOnceItIs) {
  Vector3 prey{-2, 0, 1};
  auto s = bot.Decide(View(0, {0, 0, 0}, false, prey));
  ASSERT_TRUE(s);
  EXPECT_NEAR(Vector2::Dot(*s, Dir({0, 0, 0}, prey)), 1, 1e-4f);
  // The prey is nearer (about 2.2 units against 2.7), yet the tile wins while the player is off
  // it.
  s = bot.Decide(View(1, {0, 0, 0}, true, prey));
  ASSERT_TRUE(s);
  EXPECT_NEAR(Vector2::Dot(*s, Dir({0, 0, 0}, kTile)), 1, 1e-4f) << "not secured yet";
}

TEST_F(Hunter, FromASecuredTileItChasesOnlyWhenItCanBeBackBeforeTheFall) {
  // The result is dropped: this call only lets the bot see when the painting began.
  bot.Decide(View(10, {0, 0, 0}, true, {0, 0, 5}));  // painted at 10 s: the fall at 13.3 s
  Vector3 onTile = kTile + Vector3{0.1f, 0, 0};
  Vector3 near{2.7f, 0, 1.5f}, far{-3, 0, -3};
  auto s = bot.Decide(View(10.5, onTile, true, near));
  ASSERT_TRUE(s) << "1.5 units there and back leaves time";
  EXPECT_NEAR(Vector2::Dot(*s, Dir(onTile, near)), 1, 1e-4f);
  // About 6.5 units each way, with 2.7 s left.
  EXPECT_FALSE(bot.Decide(View(10.6, onTile, true, far))) << "too far: stays on the tile";
  Vector3 offTile{2.7f, 0, 1.2f};
  // The prey is only 0.3 away, but 0.4 s remain and the tile is 1.2 away.
  s = bot.Decide(View(12.9, offTile, true, near));
  ASSERT_TRUE(s) << "late in the countdown it heads back";
  EXPECT_NEAR(Vector2::Dot(*s, Dir(offTile, kTile)), 1, 1e-4f);
}

TEST_F(Hunter, HoldsItsTileWhileTheFloorIsDownAndHuntsAgainOnceItIsBack) {
  Vector3 prey{-2, 0, 0};
  bot.Decide(View(20, {0, 0, 0}, true, prey));
  EXPECT_FALSE(bot.Decide(View(23.5, kTile, true, prey, false)));
  auto s = bot.Decide(View(26.5, kTile, true, prey, true));
  ASSERT_TRUE(s) << "the tiles are back before the targets change";
  EXPECT_NEAR(Vector2::Dot(*s, Dir(kTile, prey)), 1, 1e-4f);
}

TEST(SafeBot, RunsToTheNearestSafeTileAndOtherwiseLetsGo) {
  engine::Engine engine;
  bots::SafeBot bot(engine);
  MatchView v;
  v.playing = true;
  v.player = {0, 0, 0};
  EXPECT_FALSE(bot.Decide(v));
  // The distances are 5, 2.5 and about 5.7, so the middle entry is the nearest and lies straight
  // along the stick's y.
  v.safeTiles = {{-5, 0, 0}, {0, 0, 2.5f}, {4, 0, 4}};
  v.opponents = {{0.5f, 0, 0}};
  auto s = bot.Decide(v);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->y, 1, 1e-4f);
  v.player = {0.1f, 0, 2.4f};
  EXPECT_FALSE(bot.Decide(v)) << "standing still on the tile";
}

TEST(MakeBot, KnowsItsNames) {
  engine::Engine engine;
  EXPECT_NE(dynamic_cast<bots::IdleBot*>(bots::MakeBot("idle", engine).get()), nullptr);
  EXPECT_NE(dynamic_cast<bots::SafeBot*>(bots::MakeBot("safe", engine).get()), nullptr);
  EXPECT_NE(dynamic_cast<bots::HunterBot*>(bots::MakeBot("hunter", engine).get()), nullptr);
  // An unknown name gives null just as "none" does, so callers have to check the result.
  EXPECT_EQ(bots::MakeBot("none", engine), nullptr);
  EXPECT_EQ(bots::MakeBot("wizard", engine), nullptr);
}

}  // namespace

namespace {

// A panel whose buttons were all pressed and that is still up (the taps went to an ad)
// gets its buttons drawn again rather than none: the bot does not stand before it forever.
TEST(RewardPanelChoice, DrawsEachButtonOnceThenAllAgainWhileThePanelStays) {
  engine::Engine e;
  engine::GameObject& panel = e.CreateObject("Panel");
  for (const char* name : {"ButtonA", "ButtonB"}) {
    engine::GameObject& b = e.CreateObject(name);
    b.transform().SetParent(&panel.transform());
    b.AddComponent<engine::ui::Button>();
  }
  // The test compares the draws with each other, never with a named button, so it doesn't depend
  // on the order this seed gives.
  bots::RewardPanelChoice choice(engine::Random(3));
  engine::ui::Button* first = choice.Choose(panel);
  engine::ui::Button* second = choice.Choose(panel);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "a pressed button waits while another is left";
  EXPECT_NE(choice.Choose(panel), nullptr);
}

}  // namespace
