// The game end to end, headless, with a seed and a bot, on a fresh data folder: the
// loading scene, "MainMenu", the tap, the tutorial, the player reaching the arrow's
// tile, the floor dropping, the opponents falling, the win, the panel and its button,
// and "MainMenu" again with level 2 stored. A second run on the same folder plays level 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/json/value.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "support/trace_file.hpp"

namespace {

namespace fs = std::filesystem;
using engine::json::Value;

std::vector<Value> RunGame(const std::string& args, const fs::path& data, const fs::path& trace) {
  std::string cmd = std::string(TILEFALL_BINARY) + " --headless --data-dir " + data.string() +
                    " --trace " + trace.string() + " " + args + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return test_support::ReadTrace(trace);
}

std::string Ev(const Value& e) {
  return e.Find("ev")->AsString();
}
bool Is(const Value& e, const std::string& ev, const std::string& name = "") {
  if (Ev(e) != ev) return false;
  const Value* n = e.Find("name");
  return name.empty() || (n && n->AsString() == name);
}
const Value* Find(const std::vector<Value>& events, const std::string& ev) {
  for (const auto& e : events) {
    if (Ev(e) == ev) return &e;
  }
  return nullptr;
}
int Count(const std::vector<Value>& events, const std::string& ev) {
  int n = 0;
  for (const auto& e : events)
    n += Ev(e) == ev;
  return n;
}

struct Step {
  std::string ev, name;
};

// The steps appear in this order (other events may come between them).
void ExpectInOrder(const std::vector<Value>& events, const std::vector<Step>& steps) {
  size_t next = 0;
  for (const auto& e : events) {
    if (next < steps.size() && Is(e, steps[next].ev, steps[next].name)) ++next;
  }
  ASSERT_EQ(next, steps.size()) << "missing from the trace in order: " << steps[next].ev << " "
                                << steps[next].name;
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilefall_flow_scenario-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ScenarioTest, FreshInstallPlaysTheTutorialWinsAndTheNextRunStartsAtLevelTwo) {
  // The hunter chases opponents while no turn is painted, so across a few seeds its
  // chase takes the player onto the arrow's tile.
  std::vector<Value> first;
  fs::path data;
  for (int seed = 1; seed <= 8 && first.empty(); ++seed) {
    data = dir / ("data" + std::to_string(seed));
    auto events =
        RunGame("--seed " + std::to_string(seed) + " --bot hunter --matches 1 --seconds 120", data,
                dir / "first.jsonl");
    if (Find(events, "fall") && Find(events, "win")) first = events;
  }
  ASSERT_FALSE(first.empty()) << "no seed took the player onto the tutorial's tile";
  ExpectInOrder(first, {{"scene", "Loading"},
                        {"scene", "MainMenu"},
                        {"tap", ""},
                        {"panel", "TutorialStep1"},
                        {"paint", ""},
                        {"panel", "TutorialStep2"},
                        {"fall", ""},
                        {"death", ""},
                        {"win", ""},
                        {"panel", "LevelComplete"},
                        {"replay", ""},
                        {"scene", "MainMenu"}});
  const Value* paint = Find(first, "paint");
  EXPECT_EQ(paint->Find("safe")->Dump(), "[1]");
  EXPECT_EQ(Find(first, "fall")->Find("tiles")->Dump(), "[0,2,3,4,5,6,7,8]");
  EXPECT_EQ(Find(first, "win")->Find("level")->AsInt(), 1);
  EXPECT_EQ(Count(first, "countdown"), 0);
  EXPECT_EQ(Count(first, "reset"), 0);
  EXPECT_EQ(Count(first, "death"), 2) << "both opponents of level 1";
  EXPECT_EQ(Ev(first.back()), "log") << "the run stops once the next match scene is up";
  {
    auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(data));
    EXPECT_EQ(prefs->GetInt("Level", 1), 2);
  }

  auto second =
      RunGame("--seed 3 --bot hunter --matches 1 --seconds 120", data, dir / "second.jsonl");
  ExpectInOrder(second, {{"scene", "Loading"}, {"scene", "MainMenu"}, {"tap", ""}});
  // An ordinary turn cycle: its first painting three seconds after the tap.
  if (const Value* turn = Find(second, "paint")) {
    EXPECT_NEAR(turn->Find("t")->AsFloat() - Find(second, "tap")->Find("t")->AsFloat(), 3.0, 1e-3);
  }
  EXPECT_EQ(Find(second, "panel") ? Find(second, "panel")->Find("name")->AsString() : "",
            Find(second, "win") ? "LevelComplete" : "LevelFailed");
  const Value* end = Find(second, "win") ? Find(second, "win") : Find(second, "lose");
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Find("level")->AsInt(), 2);
  for (const auto& e : second)
    EXPECT_FALSE(Is(e, "panel", "TutorialStep1")) << "no tutorial on level 2";
}

}  // namespace
