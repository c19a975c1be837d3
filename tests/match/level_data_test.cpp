/*
 * Checks the random draws and the level and opponent lists that a match is set up from. The draw
 * tests pin the edges of the weighted pick and show that the shuffles are full permutations. The
 * list tests hold the built-in data to its rules, such as weights adding up to 100 and difficulty
 * that does not drop, and check the exact JSON text. Through a temporary file they also show that
 * LoadLevels uses a good list and otherwise returns the built-in one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "game/match/random_draws.hpp"
#include "game/shared/level_catalog.hpp"
#include "game/state/json_helper.hpp"

namespace {

using game::LevelCatalog;
using game::LevelData;
using game::RandomPercent;
using TypePlayer = game::PlayerPrefsManager::TypePlayer;

TEST(RandomPercentTest, WeightedDrawFollowsTheRunningSum) {
  struct Case {
    float draw;
    std::vector<float> weights;
    int expected;
  };
  // The pick is the first index whose running sum reaches the draw. For 0.51 over {0.5, 0.5} the
  // sum is 0.5 after the first entry, too little, then 1.0, so the answer is 1. Empty weights give
  // -1.
  const Case cases[] = {
      {0.0f, {1, 0}, -1},  // a draw of exactly 0 picks nothing: 4x4 by the level rule
      {0.0001f, {1, 0}, 0},
      {1.0f, {1, 0}, 0},
      {0.3f, {0, 1}, 1},
      {0.5f, {0.5f, 0.5f}, 0},  // reaching the sum exactly stops there
      {0.51f, {0.5f, 0.5f}, 1},
      {1.0f, {0.3f, 0.3f}, 1},  // weights short of the draw stop at the
                                // last entry
      {0.5f, {}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RandomPercent::PickOne(c.draw, c.weights), c.expected) << "draw " << c.draw;
  }
}

TEST(RandomWithoutRepeatTest, IsAPermutationAndEveryValueCanComeFirst) {
  engine::Random random(5);
  for (int count : {0, 1, 9, 15}) {
    auto order = game::RandomWithoutRepeat::GenerateRandomNumbers(random, count);
    ASSERT_EQ(static_cast<int>(order.size()), count);
    // As many distinct values as the count, with smallest 0 and largest count - 1, can only be a
    // permutation of 0 to count - 1.
    std::set<int> values(order.begin(), order.end());
    EXPECT_EQ(static_cast<int>(values.size()), count);
    // An empty set has no first or last element to read, so a count of 0 stops at the size checks.
    if (count > 0) {
      EXPECT_EQ(*values.begin(), 0);
      EXPECT_EQ(*values.rbegin(), count - 1);
    }
  }
  std::set<int> firsts;
  // With 15 values, the chance that 500 fair shuffles never put some value first is negligible,
  // and the fixed seed makes the result repeatable.
  for (int i = 0; i < 500; ++i) {
    firsts.insert(game::RandomWithoutRepeat::GenerateRandomNumbers(random, 15).front());
  }
  EXPECT_EQ(firsts.size(), 15u);
  EXPECT_TRUE(game::RandomWithoutRepeat::GenerateRandomNumbers(random, -3).empty());
}

TEST(LevelListTest, BuiltInListIsARealCurveWithinTheRules) {
  std::vector<LevelData> levels;
  ASSERT_TRUE(LevelCatalog::ParseLevels(LevelCatalog::BuiltInLevels(), levels));
  ASSERT_GE(levels.size(), 30u);
  EXPECT_EQ(levels[0].typeMapPercent, (std::vector<float>{100, 0}));
  for (size_t i = 0; i < levels.size(); ++i) {
    // Failures are labelled from 1, as levels are numbered, not by the index from 0.
    SCOPED_TRACE(i + 1);
    EXPECT_FLOAT_EQ(levels[i].typeMapPercent[0] + levels[i].typeMapPercent[1], 100);
    EXPECT_EQ(levels[i].isLastLevel, i + 1 == levels.size());
    EXPECT_LE(levels[i].amountEnemy, 10);
    // Neighbouring levels may be equal but never easier: neither the opponents nor the second grid
    // weight may fall. The checks after the loop make sure the list rises overall, which a flat
    // one would not.
    if (i > 0) {
      EXPECT_GE(levels[i].amountEnemy, levels[i - 1].amountEnemy);
      EXPECT_GE(levels[i].typeMapPercent[1], levels[i - 1].typeMapPercent[1]);
    }
  }
  EXPECT_GT(levels.back().amountEnemy, levels.front().amountEnemy);
  EXPECT_GT(levels.back().typeMapPercent[1], 50);
}

TEST(LevelListTest, TextFormIsCompactWithMembersInOrder) {
  LevelData l;
  l.level = 3;
  l.typeMapPercent = {70, 30};
  l.platform = LevelData::Platform4;
  l.amountEnemy = 4;
  // The exact text is compared, so member order, the absence of spaces, weights written as 70.0
  // and Platform4 written as the number 3 are all part of the format.
  EXPECT_EQ(game::JsonHelper::ToJson(std::vector<LevelData>{l}),
            R"({"LevelData":[{"level":3,"isLastLevel":false,"typeMapPercent":[70.0,30.0],)"
            R"("platform":3,"amountEnemy":4}]})");
  auto back =
      game::JsonHelper::FromJson<LevelData>(game::JsonHelper::ToJson(std::vector<LevelData>{l}));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].platform, LevelData::Platform4);
  EXPECT_EQ(back[0].typeMapPercent, l.typeMapPercent);
}

class CatalogFileTest : public ::testing::Test {
 protected:
  // Replaces the file's earlier contents. The unnamed stream closes at the end of its statement,
  // so the text is written out before the path is returned.
  std::filesystem::path Write(const std::string& text) {
    std::ofstream(file) << text;
    return file;
  }
  void TearDown() override { std::filesystem::remove(file); }
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("tilefall_levels_test-" + std::to_string(getpid()) + ".json");
};

TEST_F(CatalogFileTest, MissingOrBrokenFilesFallBackToTheBuiltInCopy) {
  std::vector<LevelData> builtIn;
  ASSERT_TRUE(LevelCatalog::ParseLevels(LevelCatalog::BuiltInLevels(), builtIn));
  // In turn: text that is not JSON, a list with no levels, weights adding up to 90, and a final
  // level not marked as last.
  const std::string bad[] = {
      "{not json",
      R"({"LevelData":[]})",
      R"({"LevelData":[{"level":1,"isLastLevel":true,"typeMapPercent":[60,30],"platform":0,"amountEnemy":2}]})",
      R"({"LevelData":[{"level":1,"isLastLevel":false,"typeMapPercent":[100,0],"platform":0,"amountEnemy":2}]})",
  };
  for (const std::string& text : bad) {
    EXPECT_EQ(LevelCatalog::LoadLevels(Write(text)).size(), builtIn.size()) << text;
  }
  EXPECT_EQ(LevelCatalog::LoadLevels("/nonexistent/levels.json").size(), builtIn.size());
  // A valid one-level file must come back as itself; without this, a loader that ignored the file
  // and returned the built-in list would pass the checks above.
  auto one = LevelCatalog::LoadLevels(Write(
      R"({"LevelData":[{"level":1,"isLastLevel":true,"typeMapPercent":[50,50],"platform":2,"amountEnemy":3}]})"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].amountEnemy, 3);
}

TEST(OpponentListTest, EveryLevelHasATemplateOtherThanTheStartingSkin) {
  std::vector<game::OpponentEntry> opponents;
  ASSERT_TRUE(LevelCatalog::ParseOpponents(LevelCatalog::BuiltInOpponents(), opponents));
  std::vector<LevelData> levels;
  ASSERT_TRUE(LevelCatalog::ParseLevels(LevelCatalog::BuiltInLevels(), levels));
  for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
    // An opponent counts for a level once its levelCheck is no higher than that level; Rare with
    // id 1 is left out, so it cannot be the sole choice.
    bool any = std::any_of(opponents.begin(), opponents.end(), [&](const game::OpponentEntry& o) {
      return o.levelCheck <= level && !(o.typeEnemy == TypePlayer::Rare && o.id == 1);
    });
    EXPECT_TRUE(any) << "level " << level;
  }
  // Gives the lowest levelCheck among entries of one type, or 1 << 30 when the type has none,
  // which sorts it after every real level.
  auto firstCheck = [&](TypePlayer t) {
    int best = 1 << 30;
    for (auto& o : opponents) {
      if (o.typeEnemy == t) best = std::min(best, o.levelCheck);
    }
    return best;
  };
  EXPECT_LE(firstCheck(TypePlayer::Common), firstCheck(TypePlayer::Rare));
  EXPECT_LT(firstCheck(TypePlayer::Rare), firstCheck(TypePlayer::Epic));
  EXPECT_LT(firstCheck(TypePlayer::Epic), firstCheck(TypePlayer::Legend));
  std::vector<game::OpponentEntry> none;
  // A type name outside the known set makes the parse fail.
  EXPECT_FALSE(LevelCatalog::ParseOpponents(
      R"({"ListEnemy":[{"typeEnemy":"Wizard","id":1,"levelCheck":1}]})", none));
}

}  // namespace
