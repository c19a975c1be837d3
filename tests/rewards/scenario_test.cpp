// Eight matches of the hunter bot from a fresh data folder with every ad filled, read from
// the trace: cash moves only by what the pressed way out pays or a shop purchase costs; the
// progress writes follow the reward list step by step; a skin is earned and taken; every way out is
// taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/json/value.hpp"
#include "game/rewards/level_reward_data.hpp"
#include "prefs/temp_dir.hpp"
#include "support/trace_file.hpp"

namespace {

using engine::json::Value;

std::vector<Value> RunGame(const std::filesystem::path& dir, int seed) {
  std::filesystem::path trace = dir / "trace.jsonl";
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TILEFALL_BINARY +
                    " --headless --bot hunter --matches 8 --ads fill=1 --seed " +
                    std::to_string(seed) + " --data-dir " + (dir / "data").string() + " --trace " +
                    trace.string() + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return test_support::ReadTrace(trace);
}

std::string Field(const Value& e, const char* name) {
  const Value* f = e.Find(name);
  return f && f->IsString() ? f->AsString() : "";
}

TEST(RewardRun, EightHunterMatchesPayOnlyWhatThePanelPaysAndFollowTheList) {
  TempDir dir;
  auto events = RunGame(dir.path(), 5);
  game::LevelRewardData list;
  ASSERT_TRUE(game::LevelRewardData::Parse(game::LevelRewardData::BuiltIn(), list));
  // What each way out of the panel pays.
  const std::map<std::string, std::set<double>> pays = {
      {"ButtonClaimCash", {90}},
      {"ButtonLoseIt", {90}},
      {"ButtonTakeSkin", {180}},
      {"ButtonSpin", {180, 270, 360, 450}},
      {"ButtonSpinVideo", {180, 270, 360, 450}},
      // The hunter's shop visits spend.
      {"UnlockCashRandomButton", {-500, -1000, -2000}}};
  std::set<std::string> pressed;
  std::string lastPress;
  double cash = 0, progress = 0;
  int index = 0, wins = 0, earned = 0, taken = 0, cashWrites = 0;
  for (const Value& e : events) {
    std::string ev = Field(e, "ev");
    if (ev == "win") ++wins;
    if (ev == "press" && pays.count(Field(e, "button"))) {
      lastPress = Field(e, "button");
      pressed.insert(lastPress);
    }
    if (ev != "pref") continue;
    std::string key = Field(e, "key");
    double value = e.Find("value")->AsFloat();
    if (key == "TotalCash") {
      ++cashWrites;
      ASSERT_FALSE(lastPress.empty()) << "cash paid before any press";
      EXPECT_TRUE(pays.at(lastPress).count(value - cash))
          << lastPress << " moved cash by " << value - cash << " at " << e.Find("t")->AsFloat();
      cash = value;
    } else if (key == "ProcessRewardValue") {
      if (value == 0) {
        EXPECT_GE(progress, 100) << "reset only once the skin is earned";
      } else {
        ASSERT_LT(index, static_cast<int>(list.ListRewardData.size()));
        EXPECT_DOUBLE_EQ(value, progress + list.ListRewardData[index].processValue);
      }
      progress = value;
    } else if (key == "CurrentRewardIndex") {
      EXPECT_EQ(value, index + 1);
      index = static_cast<int>(value);
    } else if (key.ends_with("NewItem")) {
      ++earned;
      const auto& r = list.ListRewardData[index];
      EXPECT_EQ(key, std::string(game::NameOf(r.PlayerType)) + std::to_string(r.id) + "NewItem");
    } else if (key.ends_with("Unlocked") && key != "CountUnLocked") {
      ++taken;
    }
  }
  EXPECT_EQ(wins, 8) << "the hunter wins these eight";
  EXPECT_GE(cashWrites, wins) << "every won panel paid something";
  EXPECT_GE(earned, 1);
  EXPECT_GE(taken, 1);
  for (const auto& [button, amounts] : pays)
    EXPECT_TRUE(pressed.count(button)) << "no way out through " << button;
}

}  // namespace
