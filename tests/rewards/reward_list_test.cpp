// The reward list as data: what a file must hold, the fall-back to the built-in copy, entries
// naming skins that do not exist, and the shipped list itself.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "art/skins.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "game/rewards/level_reward_data.hpp"
#include "game/state/player_prefs_manager.hpp"
#include "prefs/temp_dir.hpp"

namespace {

using game::LevelRewardData;
using Type = game::PlayerPrefsManager::TypePlayer;

// Art and game each have their own rarity type, so the two are matched by name. Load() takes this
// function as its test of whether a skin exists.
bool ArtHas(Type type, int id) {
  for (const art::Skin& s : art::SkinTable()) {
    if (art::RarityName(s.rarity) == game::NameOf(type) && s.id == id) return true;
  }
  return false;
}

class RewardList : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetStderr(false);
    // Log lines also reach the trace, so they can be checked while the error stream is silent.
    // Other events are dropped.
    engine::Trace::SetListener([this](const engine::json::Value& e) {
      if (e.Find("ev")->AsString() == "log") lines.push_back(e.Find("line")->AsString());
    });
  }
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  std::vector<std::string> lines;
};

TEST_F(RewardList, ParseAcceptsOnlyAUsableList) {
  struct Case {
    const char* name;
    const char* text;
    bool usable;
    size_t entries;
  };
  // A usable entry has a known rarity, a whole id from 1 up and a numeric step above 0 and at most
  // 100; fractions such as 12.5 are allowed. One bad entry refuses the whole text, whereas an
  // empty list is accepted.
  const Case cases[] = {
      {"two entries",
       R"({"ListRewardData":[{"id":2,"PlayerType":"Common","processValue":50},
                             {"id":3,"PlayerType":"Legend","processValue":12.5}]})",
       true, 2},
      {"an empty list", R"({"ListRewardData":[]})", true, 0},
      {"a step of exactly 100",
       R"({"ListRewardData":[{"id":1,"PlayerType":"Epic","processValue":100}]})", true, 1},
      {"not JSON", "{", false, 0},
      {"no list", R"({"rewards":[]})", false, 0},
      {"list is an object", R"({"ListRewardData":{}})", false, 0},
      {"unknown rarity", R"({"ListRewardData":[{"id":1,"PlayerType":"Gold","processValue":20}]})",
       false, 0},
      {"id 0", R"({"ListRewardData":[{"id":0,"PlayerType":"Rare","processValue":20}]})", false, 0},
      {"id not whole", R"({"ListRewardData":[{"id":1.5,"PlayerType":"Rare","processValue":20}]})",
       false, 0},
      {"step 0 never earns",
       R"({"ListRewardData":[{"id":1,"PlayerType":"Rare","processValue":0}]})", false, 0},
      {"negative step", R"({"ListRewardData":[{"id":1,"PlayerType":"Rare","processValue":-5}]})",
       false, 0},
      {"step above 100", R"({"ListRewardData":[{"id":1,"PlayerType":"Rare","processValue":150}]})",
       false, 0},
      {"step as text", R"({"ListRewardData":[{"id":1,"PlayerType":"Rare","processValue":"20"}]})",
       false, 0},
      {"entry not an object", R"({"ListRewardData":[7]})", false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    lines.clear();
    LevelRewardData out;
    // Five entries beforehand show both outcomes: an accepted text replaces them, so two entries
    // give 2 and not 7, and a refused one leaves all 5.
    out.ListRewardData.resize(5);
    EXPECT_EQ(LevelRewardData::Parse(k.text, out), k.usable);
    if (k.usable) {
      EXPECT_EQ(out.ListRewardData.size(), k.entries);
    } else {
      EXPECT_EQ(out.ListRewardData.size(), 5u) << "a refused text leaves the list alone";
      EXPECT_FALSE(lines.empty()) << "a refusal says why";
    }
  }
}

TEST_F(RewardList, AMissingOrBrokenFileFallsBackToTheBuiltInCopy) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;  // empty: no file
  };
  const Case cases[] = {{"missing", ""},
                        {"malformed", "{\"ListRewardData\": [{]}"},
                        {"too large", std::string(LevelRewardData::kMaxFileBytes + 10, ' ')}};
  LevelRewardData builtIn;
  // The built-in copy must itself parse, or the sizes compared below would mean nothing.
  ASSERT_TRUE(LevelRewardData::Parse(LevelRewardData::BuiltIn(), builtIn));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Cleared for each row, so a message from the row before cannot satisfy the check.
    lines.clear();
    auto file = dir.path() / (std::string(k.name) + ".json");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load() reads it.
    if (!k.content.empty()) std::ofstream(file) << k.content;
    LevelRewardData data = LevelRewardData::Load(file, ArtHas);
    // The existence check is passed to Load() here too, so equal sizes also show that the
    // fall-back loses no entry to it.
    EXPECT_EQ(data.ListRewardData.size(), builtIn.ListRewardData.size());
    bool said = false;
    for (const auto& l : lines)
      said = said || l.find("built-in copy") != std::string::npos;
    EXPECT_TRUE(said);
  }
}

TEST_F(RewardList, EntriesNamingSkinsThatDoNotExistAreLeftOut) {
  TempDir dir;
  auto file = dir.path() / "rewards.json";
  std::ofstream(file) << R"({"ListRewardData":[{"id":2,"PlayerType":"Common","processValue":50},
      {"id":7,"PlayerType":"Rare","processValue":50},{"id":3,"PlayerType":"Epic","processValue":50}]})";
  LevelRewardData data = LevelRewardData::Load(file, ArtHas);
  // Rare 7 is dropped and the rest keep their order, so Epic 3 moves from index 2 to 1. The size
  // is asserted because the next line indexes the list.
  ASSERT_EQ(data.ListRewardData.size(), 2u);
  EXPECT_EQ(data.ListRewardData[1].PlayerType, Type::Epic);
  // One skipped entry gives one log line, which names the skin by rarity and id so that the bad
  // entry can be found.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Rare7"), std::string::npos) << lines[0];
}

// The shipped list: every skin but the starting one, once each, a new skin every few levels.
TEST_F(RewardList, TheShippedListEarnsEverySkinEveryFewLevels) {
  LevelRewardData data;
  ASSERT_TRUE(LevelRewardData::Parse(LevelRewardData::BuiltIn(), data));
  // Rarity and id together identify a skin, since the same id occurs under several rarities.
  std::set<std::pair<int, int>> seen;
  for (const game::LevelReward& r : data.ListRewardData) {
    SCOPED_TRACE(std::string(game::NameOf(r.PlayerType)) + std::to_string(r.id));
    EXPECT_TRUE(ArtHas(r.PlayerType, r.id));
    EXPECT_TRUE(seen.insert({static_cast<int>(r.PlayerType), r.id}).second) << "listed twice";
    EXPECT_FALSE(r.PlayerType == Type::Rare && r.id == 1) << "the starting skin is owned";
    // Wins needed to reach 100, rounded up because a part step still takes a whole win: 50 gives
    // 2, 30 gives 4 and 20 gives 5. The limits below therefore allow steps from 20 to just under
    // 100.
    int levels = static_cast<int>(std::ceil(100 / r.processValue));
    EXPECT_GE(levels, 2);
    EXPECT_LE(levels, 5);
  }
  // The entries exist, are distinct and leave out the starting skin, so a count of one less than
  // the table means that no other skin is missing.
  EXPECT_EQ(seen.size(), art::SkinTable().size() - 1);
}

}  // namespace
