// Whole runs of the game fed bad input: a data folder that cannot be made, broken data
// files, broken stored settings, no display. Each run must end on its own with a clear
// line saying what was wrong, never with a crash or a match that cannot end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace {

using app_test::GameRun;
using app_test::RunSetup;
namespace fs = std::filesystem;

// A valid level list of `count` levels; the first record's "level" and weights as given.
std::string Levels(int count, const std::string& firstLevel = "1",
                   const std::string& firstWeights = "[100,0]") {
  std::string text = R"({"LevelData":[)";
  for (int n = 1; n <= count; ++n) {
    text += n > 1 ? "," : "";
    text += R"({"level":)" + (n == 1 ? firstLevel : std::to_string(n)) + R"(,"isLastLevel":)" +
            (n == count ? "true" : "false") + R"(,"typeMapPercent":)" +
            (n == 1 ? firstWeights : "[100,0]") + R"(,"platform":1,"amountEnemy":2})";
  }
  return text + "]}";
}

// An opponent list of common skins 2..5 with the given id text and levelCheck.
std::string Opponents(const std::string& id, const std::string& levelCheck) {
  std::string text = R"({"ListEnemy":[)";
  for (int k = 2; k <= 5; ++k) {
    text += k > 2 ? "," : "";
    text += R"({"typeEnemy":"Common","id":)" + (id.empty() ? std::to_string(k) : id) +
            R"(,"levelCheck":)" + levelCheck + "}";
  }
  return text + "]}";
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += part;
  return out;
}

class BadInputRun : public app_test::RunFixture {};

// The run is played in memory, saying so, and ends as asked.
TEST_F(BadInputRun, DataFolderThatCannotBeMadeIsNamedAndTheRunGoesOnInMemory) {
  std::ofstream(dir / "file") << "x";
  for (const fs::path& data : {dir / "file" / "data", dir / "file"}) {
    RunSetup setup = app_test::Setup({"--headless", "--seconds", "1"});
    setup.dataDir = data.string();
    GameRun run = app_test::RunGame(setup, dir / "run");
    EXPECT_EQ(run.signal, 0) << data;
    EXPECT_EQ(run.exitCode, 0) << data;
    EXPECT_NE(run.errors.find("cannot create the data folder"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("kept in memory for this run"), std::string::npos) << run.errors;
    ASSERT_FALSE(run.events.empty());
    EXPECT_NEAR(run.events.back().Find("t")->AsFloat(), 1.0, 1e-3);
  }
}

struct BadFiles {
  const char* name;
  std::string levels;     // levels.json, or none when empty
  std::string opponents;  // opponents.json, or none when empty
  const char* logged;     // part of the line that names the fault
};

class BadDataFiles : public app_test::RunFixture, public testing::WithParamInterface<BadFiles> {};

// Level 2 with the hunter: the match must be played out to a win or a loss.
TEST_P(BadDataFiles, AreReportedAndTheMatchIsPlayedOut) {
  const BadFiles& c = GetParam();
  fs::create_directories(dir / "assets");
  if (!c.levels.empty()) std::ofstream(dir / "assets" / "levels.json") << c.levels;
  if (!c.opponents.empty()) std::ofstream(dir / "assets" / "opponents.json") << c.opponents;
  RunSetup setup = app_test::Setup({"--headless", "--bot", "hunter", "--level", "2", "--seed", "3",
                                    "--until", "match-end", "--seconds", "300"},
                                   {"TILEFALL_ASSETS=" + (dir / "assets").string()});
  GameRun run = app_test::RunGame(setup, dir / "run");
  ASSERT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Ended()) << "the match never ended";
  EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataFiles,
    testing::Values(
        BadFiles{"DeepLevels", Repeat("[", 50000), "", "nested deeper than"},
        BadFiles{"DeepOpponents", "", R"({"ListEnemy":)" + Repeat("[", 50000),
                 "nested deeper than"},
        BadFiles{"HugeLevelNumber", Levels(3, "318446744073709551615"), "", "LevelData[0].level"},
        BadFiles{"NegativeWeights", Levels(3, "1", "[150,-50]"), "", "grid weight -50"},
        BadFiles{"OversizedLevelList", Levels(40000), "", "too large"},
        BadFiles{"OpponentIdOutOfRange", "", Opponents("1e300", "1"), "not a whole number"},
        BadFiles{"NegativeLevelCheck", "", Opponents("", "-3"), "\"levelCheck\" -3"},
        BadFiles{"NoOpponentEligible", "", Opponents("", "99"), "built-in opponent list"},
        BadFiles{"OpponentsThatDoNotExist", "", Opponents("99", "1"), "built-in opponent list"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredLevel {
  const char* name;
  std::function<void(engine::PlayerPrefs&)> store;
};

class BadStoredLevel : public app_test::RunFixture,
                       public testing::WithParamInterface<StoredLevel> {};

// The level comes from the stored settings alone: it reads as level 1 (the tutorial),
// with a line naming the stored value, and the hunter plays the match out.
TEST_P(BadStoredLevel, ReadsAsTheFirstLevelAndTheMatchIsPlayedOut) {
  {
    auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(dir / "run" / "data"));
    GetParam().store(*prefs);
  }
  RunSetup setup = app_test::Setup(
      {"--headless", "--bot", "hunter", "--seed", "5", "--until", "match-end", "--seconds", "300"});
  GameRun run = app_test::RunGame(setup, dir / "run");
  ASSERT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Ended()) << "the match never ended";
  EXPECT_NE(run.log.find("\"Level\""), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoredLevel,
    testing::Values(StoredLevel{"Zero", [](auto& p) { p.SetInt("Level", 0); }},
                    StoredLevel{"Negative", [](auto& p) { p.SetInt("Level", -5); }},
                    StoredLevel{"Text", [](auto& p) { p.SetString("Level", "abc"); }},
                    StoredLevel{"Float", [](auto& p) { p.SetFloat("Level", 2.5f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// No display and no video driver chosen: SDL draws offscreen, and the run says so. (In a
// sanitizer build the GL driver's own allocations outlive the run, as in the window tests.)
TEST_F(BadInputRun, AWindowedRunWithoutADisplaySaysSo) {
  RunSetup setup =
      app_test::Setup({"--seconds", "0.3"},
                      {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy",
                       "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
  GameRun run = app_test::RunGame(setup, dir / "run");
  ASSERT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE((run.errors + run.log).find("no display"), std::string::npos) << run.errors;
}

}  // namespace
