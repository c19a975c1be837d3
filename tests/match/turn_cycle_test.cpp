/*
 * Plays matches on simulated time and checks the cycle of a turn: what is painted, when tiles fall
 * and rise, and how a win or a loss breaks the cycle off. Play builds the arena, starts the match
 * after one second, notes that moment in `tapTime` and runs on. The tests then read the recorded
 * events by name or look at the controller and its tiles. Ending a match is done by calling the
 * controller directly at a chosen point of the turn, then running past the moment when the next
 * step would have come.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/shared/turn_timings.hpp"
#include "match_fixture.hpp"

namespace match_test {
namespace {

constexpr int kTapFrame = 60;  // the tap comes one second in

class TurnCycleArena : public MatchArena {
 public:
  using MatchArena::MatchArena;
  // Builds a level-2 arena on one grid, taps at 1 s and plays `seconds` after it.
  void Play(bool is3X3, double seconds) {
    // The two numbers settle the grid: {100, 0} gives 3x3 and {0, 100} gives 4x4.
    Build(2, is3X3 ? std::vector<float>{100, 0} : std::vector<float>{0, 100});
    RunSeconds(1.0);
    controller->StartConfigMap();
    // Events carry engine time, so tests subtract this to get seconds since the start of the
    // match.
    tapTime = engine.frameTime();
    RunSeconds(seconds);
  }
  double tapTime = 0;
};

// Joins the arena to the gtest fixture so tests can call Play and Events directly. The arena stays
// a class of its own because the grid test builds one per grid.
class TurnCycleTest : public ::testing::Test, public TurnCycleArena {};

TEST_F(TurnCycleTest, SafeAndDecoyCountsFollowTheTableOnBothGrids) {
  struct Grid {
    bool is3X3;
    std::vector<std::pair<int, int>> safeDecoy;  // per turn
  };
  const Grid grids[] = {
      {true, {{2, 3}, {2, 2}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
      {false, {{5, 5}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {2, 3}, {1, 3}, {1, 2}, {1, 2}}},
  };
  for (const Grid& grid : grids) {
    SCOPED_TRACE(grid.is3X3 ? "3x3" : "4x4");
    auto arena = std::make_unique<TurnCycleArena>(11);  // a fresh arena for each grid
    // The first paint comes 3.0 s in, well within one period, so one period per table row is long
    // enough for every row's paint.
    arena->Play(grid.is3X3, game::turn::kNextPaint * grid.safeDecoy.size());
    auto paints = arena->Events("paint");
    ASSERT_GE(paints.size(), grid.safeDecoy.size());
    for (size_t turn = 0; turn < grid.safeDecoy.size(); ++turn) {
      SCOPED_TRACE(turn + 1);
      const auto& p = paints[turn];
      EXPECT_EQ(p.Find("turn")->AsInt(), static_cast<int>(turn + 1));
      EXPECT_EQ(p.Find("grid")->AsString(), grid.is3X3 ? "3x3" : "4x4");
      EXPECT_EQ(static_cast<int>(p.Find("safe")->size()), grid.safeDecoy[turn].first);
      EXPECT_EQ(static_cast<int>(p.Find("decoy")->size()), grid.safeDecoy[turn].second);
    }
  }
}

TEST_F(TurnCycleTest, DecoysNeverShowThePictureAndTile15IsNeverPainted) {
  // Twelve turns run beyond the nine rows of the table above, so later turns are covered too.
  Play(false, game::turn::kNextPaint * 12);
  auto paints = Events("paint");
  ASSERT_GE(paints.size(), 12u);
  for (const auto& p : paints) {
    int picture = static_cast<int>(p.Find("picture")->AsInt());
    std::set<int> painted;
    for (int t : Ints(*p.Find("safe")))
      painted.insert(t);
    for (const auto& d : p.Find("decoy")->items()) {
      EXPECT_NE(d.Find("picture")->AsInt(), picture);
      painted.insert(static_cast<int>(d.Find("tile")->AsInt()));
    }
    EXPECT_EQ(painted.count(15), 0u);
    // The set is sorted, so its last element is the highest painted tile. On a 4x4 grid that must
    // be at most 14.
    EXPECT_LT(*painted.rbegin(), 15);
  }
  // Tile 15 is never painted, so it is never safe and has to be in every fall.
  for (const auto& f : Events("fall")) {
    auto tiles = Ints(*f.Find("tiles"));
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), 15), tiles.end());
  }
}

TEST_F(TurnCycleTest, ATurnRepeatsEveryNinePointThreeSeconds) {
  Play(true, 22.0);
  // `at` throws if the event did not happen that often, which fails the test instead of reading
  // past the end.
  auto at = [&](const char* ev, size_t k) {
    return Events(ev).at(k).Find("t")->AsFloat() - tapTime;
  };
  // One turn in full: paint at 3.0, countdown 2, 1, 0 from 3.3, fall at 6.3, reset at 9.3, new
  // turn at 9.9. The second paint and fall, at 12.3 and 15.6, are the first ones plus 9.3.
  EXPECT_NEAR(at("paint", 0), 3.0, 1e-3);
  EXPECT_NEAR(at("countdown", 0), 3.3, 1e-3);
  EXPECT_NEAR(at("countdown", 1), 4.3, 1e-3);
  EXPECT_NEAR(at("countdown", 2), 5.3, 1e-3);
  EXPECT_NEAR(at("fall", 0), 6.3, 1e-3);
  EXPECT_NEAR(at("reset", 0), 9.3, 1e-3);
  EXPECT_NEAR(at("new_turn", 0), 9.9, 1e-3);
  EXPECT_NEAR(at("paint", 1), 12.3, 1e-3);
  EXPECT_NEAR(at("fall", 1), 15.6, 1e-3);
  std::vector<int64_t> values;
  for (const auto& c : Events("countdown"))
    values.push_back(c.Find("value")->AsInt());
  EXPECT_EQ(std::vector<int64_t>(values.begin(), values.begin() + 3),
            (std::vector<int64_t>{2, 1, 0}));
}

TEST_F(TurnCycleTest, SafeTilesStayAndFallenTilesRiseBackInHalfASecond) {
  Play(true, 6.3 + 0.1);  // just after the fall
  auto safe = Ints(*Events("paint").at(0).Find("safe"));
  auto fell = Ints(*Events("fall").at(0).Find("tiles"));
  EXPECT_EQ(safe.size() + fell.size(), 9u);
  for (int t : fell) {
    // A fallen tile is no longer kinematic, so physics moves it. The ground collider shared by the
    // tiles is off meanwhile, or it would still cover the holes.
    EXPECT_FALSE(controller->ListTileMap[t]->rigidBody->isKinematic());
    EXPECT_EQ(std::find(safe.begin(), safe.end(), t), safe.end());
  }
  EXPECT_FALSE(controller->CollidderGroundMap->activeSelf());
  RunSeconds(1.0);
  game::TileMap* fallen = controller->ListTileMap[fell[0]];
  EXPECT_EQ(fallen->gameObject().tag(), "Default");
  EXPECT_LT(fallen->transform().position().y, fallen->oriPos.y - 1.0f);

  // The clock stands at 7.4 s, so this runs to 9.55 s, 0.25 s after the reset. The next 0.25 s
  // completes the rise.
  RunSeconds(9.3 - 7.4 + 0.25);  // halfway through the rise
  EXPECT_TRUE(fallen->rigidBody->isKinematic());
  EXPECT_EQ(fallen->gameObject().tag(), "Ground");
  float y = fallen->transform().position().y;
  EXPECT_GT(y, fallen->secondPos.y);
  EXPECT_LT(y, fallen->oriPos.y);
  RunSeconds(0.25);
  EXPECT_NEAR(fallen->transform().position().y, fallen->oriPos.y, 1e-4);
  EXPECT_EQ(fallen->id, fallen->originId);
  EXPECT_TRUE(controller->CollidderGroundMap->activeSelf());
}

TEST_F(TurnCycleTest, AWinDuringTheCountdownStopsTheFall) {
  // 4.0 s lies between the first countdown at 3.3 and the fall at 6.3. CheckWin takes one opponent
  // off, so an amount of 1 makes the next call the winning one.
  Play(true, 4.0);
  controller->AmountEnemy = 1;
  controller->CheckWin();
  EXPECT_TRUE(controller->isWon);
  RunSeconds(10);
  EXPECT_TRUE(Events("fall").empty());
  EXPECT_EQ(Events("win").size(), 1u);
  EXPECT_EQ(game::ManagerData::Level(), 3);
}

TEST_F(TurnCycleTest, AWinDuringTheFallLeavesTheTilesDown) {
  // 7.0 s lies between the fall at 6.3 and the reset at 9.3; ten more seconds pass the paint due
  // at 12.3.
  Play(true, 7.0);
  controller->AmountEnemy = 1;
  controller->CheckWin();
  RunSeconds(10);
  EXPECT_TRUE(Events("reset").empty());
  EXPECT_EQ(Events("paint").size(), 1u);
  EXPECT_FALSE(controller->CollidderGroundMap->activeSelf());
}

TEST_F(TurnCycleTest, OnlyTheLastOfThreeDeathsWinsAndLaterDeathsChangeNothing) {
  Play(true, 1.0);
  controller->AmountEnemy = 3;
  controller->CheckWin();
  controller->CheckWin();
  EXPECT_FALSE(controller->isWon);
  controller->CheckWin();
  EXPECT_TRUE(controller->isWon);
  // A call with nobody left must neither take the amount below 0 nor raise the level a second
  // time, to 4.
  controller->CheckWin();
  EXPECT_EQ(controller->AmountEnemy, 0);
  EXPECT_EQ(game::ManagerData::Level(), 3);
}

TEST_F(TurnCycleTest, WinningTheLastLevelKeepsTheStoredLevel) {
  Build(8, {100, 0});
  RunSeconds(0.5);
  EXPECT_TRUE(controller->isLastLevel);
  controller->AmountEnemy = 1;
  controller->CheckWin();
  EXPECT_EQ(game::ManagerData::Level(), 8);
}

TEST_F(TurnCycleTest, LossOpensTheFailedPanelAtOnceWhenAdsAreRemoved) {
  Play(true, 4.0);
  auto& panel = engine.CreateObject("LevelFailed");
  panel.SetActive(false);
  controller->LevelFailed = &panel;
  game::ManagerData::RemoveAds(1);
  // No frame runs before the next check, so the panel has to open within this call.
  controller->InterAdsShow();
  EXPECT_TRUE(panel.activeSelf());
  RunSeconds(5);
  EXPECT_TRUE(Events("fall").empty());
  EXPECT_EQ(Events("lose").size(), 1u);
}

TEST_F(TurnCycleTest, StoredLevelOutsideTheListIsClampedWithALogLine) {
  Build(99, {100, 0});
  RunSeconds(0.1);
  // Level 99 is held to the end of the list, so the match counts as the last level.
  EXPECT_TRUE(controller->isLastLevel);
  bool logged = false;
  for (const auto& e : Events("log"))
    logged |= e.Find("line")->AsString().find("outside") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace match_test
