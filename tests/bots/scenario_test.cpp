#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/json/value.hpp"
#include "support/trace_file.hpp"

namespace {

namespace fs = std::filesystem;
using engine::json::Value;

// The player's tile on the 3x3 floor (its centre), where the character starts.
constexpr int kPlayerTile3X3 = 4;

// One headless match with a bot, and its trace.
class Match {
 public:
  Match(const std::string& bot, int level, int seed) {
    // The process id keeps runs of this suite from different builds apart.
    fs::path dir =
        fs::temp_directory_path() / ("tilefall_bots_" + std::to_string(getpid()) + "_" + bot +
                                     std::to_string(level) + "_" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path trace = dir / "trace.jsonl";
    std::string cmd = std::string(TILEFALL_BINARY) + " --headless --data-dir " +
                      (dir / "data").string() + " --trace " + trace.string() + " --bot " + bot +
                      " --level " + std::to_string(level) + " --seed " + std::to_string(seed) +
                      " --until match-end --seconds 400 2>/dev/null";
    int status = std::system(cmd.c_str());
    exitCode = WEXITSTATUS(status);
    events = test_support::ReadTrace(trace);
    fs::remove_all(dir);
  }
  std::vector<const Value*> Of(const std::string& ev) const {
    std::vector<const Value*> out;
    for (const Value& e : events) {
      if (e.Find("ev")->AsString() == ev) out.push_back(&e);
    }
    return out;
  }
  int Count(const std::string& ev) const { return static_cast<int>(Of(ev).size()); }
  static double T(const Value* e) { return e->Find("t")->AsFloat(); }
  bool PanelShown(const std::string& name) const {
    for (const Value* p : Of("panel")) {
      if (p->Find("name")->AsString() == name && p->Find("shown")->AsBool()) return true;
    }
    return false;
  }
  std::vector<int> EnemyDeaths() const {
    std::vector<int> out;
    for (const Value* d : Of("death")) {
      if (d->Find("who")->AsString() == "enemy")
        out.push_back(static_cast<int>(d->Find("enemy")->AsInt()));
    }
    return out;
  }

  int exitCode = -1;
  std::vector<Value> events;
};

bool Fell(const Value* fall, int tile) {
  for (const Value& t : fall->Find("tiles")->items()) {
    if (t.AsInt() == tile) return true;
  }
  return false;
}

// Standing still (opponents may still bump it aside), the player dies within moments
// of a fall and at no other time, mostly at the first fall that takes its starting
// tile; the loss opens the level-failed panel.
TEST(IdleBot, DiesAtAFallUnlessOnASafeTileAndTheLossReachesTheFailedPanel) {
  int firstTakingItsTile = 0;
  const int seeds = 6;
  for (int seed = 1; seed <= seeds; ++seed) {
    Match m("idle", 2, seed);
    ASSERT_EQ(m.exitCode, 0);
    auto falls = m.Of("fall");
    const Value* death = nullptr;
    for (const Value* d : m.Of("death")) {
      if (d->Find("who")->AsString() == "player") death = d;
    }
    ASSERT_NE(death, nullptr) << "seed " << seed;
    const Value* fatal = nullptr;
    for (const Value* f : falls) {
      if (Match::T(f) < Match::T(death)) fatal = f;
    }
    ASSERT_NE(fatal, nullptr) << "seed " << seed << ": died before any fall";
    EXPECT_LT(Match::T(death) - Match::T(fatal), 2.5) << "seed " << seed;
    auto first = std::find_if(falls.begin(), falls.end(),
                              [](const Value* f) { return Fell(f, kPlayerTile3X3); });
    firstTakingItsTile += first != falls.end() && *first == fatal;
    EXPECT_EQ(m.Count("knock"), 0) << "an idle player pushes nobody";
    EXPECT_TRUE(m.PanelShown("LevelFailed")) << "seed " << seed;
    EXPECT_EQ(m.Count("lose"), 1);
    EXPECT_EQ(m.Count("win"), 0);
  }
  EXPECT_GE(firstTakingItsTile, seeds / 2);
}

TEST(HunterBot, WinsSomeOfTwentyMatchesWithKnockOversGetUpsAndEachDeathCountedOnce) {
  int wins = 0, knocks = 0, getups = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    Match m("hunter", 2, seed);
    ASSERT_EQ(m.exitCode, 0);
    knocks += m.Count("knock");
    getups += m.Count("getup");
    std::vector<int> deaths = m.EnemyDeaths();
    std::set<int> distinct(deaths.begin(), deaths.end());
    EXPECT_EQ(distinct.size(), deaths.size()) << "seed " << seed << ": a death counted twice";
    EXPECT_LE(deaths.size(), 2u);
    for (const Value* k : m.Of("getup")) {
      int who = static_cast<int>(k->Find("enemy")->AsInt());
      EXPECT_TRUE(who == 0 || who == 1) << "seed " << seed;
    }
    if (m.Count("win") == 1) {
      ++wins;
      EXPECT_EQ(deaths.size(), 2u) << "seed " << seed << ": the win comes with the last death";
      EXPECT_TRUE(m.PanelShown("LevelComplete"));
    }
  }
  EXPECT_GT(wins, 0);
  EXPECT_GT(knocks, 20);
  EXPECT_GT(getups, 0);
  EXPECT_LE(getups, knocks);
}

TEST(SafeBot, StandsOnASafeTileAtEveryFall) {
  for (int seed = 1; seed <= 3; ++seed) {
    Match m("safe", 3, seed);
    ASSERT_EQ(m.exitCode, 0);
    EXPECT_GE(m.Count("fall"), 1) << "seed " << seed;
    EXPECT_EQ(m.Count("lose"), 0) << "seed " << seed;
    EXPECT_EQ(m.Count("win"), 1) << "seed " << seed;
  }
}

// The tutorial paints no safe tile of the turn kind: the arrow shows the way, and the
// safe bot walks to the arrow's tile, which drops the floor and wins the level.
TEST(SafeBot, FinishesTheTutorialOnTheArrowsTile) {
  for (int seed = 1; seed <= 3; ++seed) {
    Match m("safe", 1, seed);
    ASSERT_EQ(m.exitCode, 0);
    ASSERT_EQ(m.Count("fall"), 1) << "seed " << seed << ": the player never reached the arrow";
    EXPECT_FALSE(Fell(m.Of("fall")[0], 1)) << "the tutorial's safe tile stays";
    EXPECT_EQ(m.Count("lose"), 0) << "seed " << seed;
    EXPECT_EQ(m.Count("win"), 1) << "seed " << seed;
  }
}

// A newcomer follows the tutorial's arrow to the end, and on a later level it wins
// most matches while pushing clearly fewer opponents than the hunter does.
TEST(CasualBot, FinishesTheTutorialAndWinsMostEarlyMatchesKnockingOnlyInPassing) {
  for (int seed = 1; seed <= 3; ++seed) {
    Match m("casual", 1, seed);
    ASSERT_EQ(m.exitCode, 0);
    EXPECT_EQ(m.Count("win"), 1) << "seed " << seed << ": the tutorial never ended";
  }
  int wins = 0, ends = 0, knocks = 0, hunterKnocks = 0;
  const int seeds = 10;
  for (int seed = 1; seed <= seeds; ++seed) {
    Match casual("casual", 4, seed);
    ASSERT_EQ(casual.exitCode, 0);
    ends += casual.Count("win") + casual.Count("lose");
    wins += casual.Count("win");
    knocks += casual.Count("knock");
    hunterKnocks += Match("hunter", 4, seed).Count("knock");
  }
  EXPECT_EQ(ends, seeds) << "every match ends once";
  EXPECT_GE(wins, seeds / 2);
  EXPECT_LT(knocks * 4, hunterKnocks * 3);
}

}  // namespace
