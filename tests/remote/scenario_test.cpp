// Whole headless runs of the game pointed at a local server: the served level list is
// played from the first level set-up after the fetch, the stored values are the served
// ones, and the next run plays the built-in list until a fetch of its own succeeds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/json/value.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "prefs/temp_dir.hpp"
#include "remote/config_server.hpp"
#include "remote/drip_server.hpp"
#include "remote/remote_fixture.hpp"

namespace remote_test {
namespace {

// One level set-up as the trace shows it.
struct LevelSetUp {
  int level = 0;
  std::string grid;
  int opponents = 0;
  int listSize = 0;
};

void RunGame(const std::filesystem::path& dir, const std::string& url,
             const std::string& more = "") {
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TILEFALL_BINARY +
                    " --headless --bot hunter --matches 2 --level 2 --seed 11 --data-dir " +
                    dir.string() + " --trace " + (dir / "trace.jsonl").string() +
                    " --remote-config " + url + more + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::vector<LevelSetUp> SetUps(const std::filesystem::path& file) {
  std::vector<LevelSetUp> setUps;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto v = engine::json::Value::Parse(line);
    if (!v || v->Find("ev")->AsString() != "level") continue;
    setUps.push_back({static_cast<int>(v->Find("level")->AsInt()), v->Find("grid")->AsString(),
                      static_cast<int>(v->Find("opponents")->AsInt()),
                      static_cast<int>(v->Find("listSize")->AsInt())});
  }
  return setUps;
}

TEST(RemoteScenario, AHeadlessRunPlaysTheServedListAndStoresTheServedValues) {
  const std::string list = LevelList(3, 1);  // every level on 4x4 with one opponent
  ConfigServer server;
  server.Set("/config", {200, R"({"time_interval_inter": 30, "time_interval_video_inter": 20,
    "level_start_show_inter": 5, "level_start_show_rate": 6, "level_interval_rate": 9,
    "level_data": )" + Quoted(list) +
                                  "}"});
  TempDir dir;
  RunGame(dir.path(), server.Url("/config"));

  // The first match was set up before the fetch: the built-in level 2, 3x3 with two
  // opponents. Every later one comes from the served list: 4x4, one opponent.
  std::vector<LevelSetUp> first = SetUps(dir.path() / "trace.jsonl");
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0].grid, "3x3");
  EXPECT_EQ(first[0].opponents, 2);
  EXPECT_GT(first[0].listSize, 3);
  for (size_t m = 1; m < first.size(); ++m) {
    EXPECT_EQ(first[m].listSize, 3) << "set-up " << m;
    EXPECT_EQ(first[m].grid, "4x4") << "set-up " << m;
    EXPECT_EQ(first[m].opponents, 1) << "set-up " << m;
  }
  EXPECT_EQ(server.Requests("/config"), 1);
  {
    auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(dir.path()));
    EXPECT_EQ(prefs->GetFloat("timeIntervalInter"), 30);
    EXPECT_EQ(prefs->GetFloat("timeIntervalVideoInter"), 20);
    EXPECT_EQ(prefs->GetInt("levelStartShowInter"), 5);
    EXPECT_EQ(prefs->GetFloat("levelStartShowRate"), 6);
    EXPECT_EQ(prefs->GetFloat("levelIntervalRate"), 9);
    EXPECT_EQ(prefs->GetString("LevelData"), list);
  }

  // The next run, an hour later, is within the fetch interval: throttled, it plays the
  // built-in list.
  RunGame(dir.path(), server.Url("/config"), " --clock 2026-01-01T01:00:00Z");
  std::vector<LevelSetUp> second = SetUps(dir.path() / "trace.jsonl");
  ASSERT_GE(second.size(), 2u);
  for (const LevelSetUp& setUp : second)
    EXPECT_GT(setUp.listSize, 3);
  EXPECT_EQ(second[0].grid, "3x3");
  EXPECT_EQ(second[0].opponents, 2);
  EXPECT_EQ(server.Requests("/config"), 1);
}

// A source that never gives a full answer holds a headless run no longer than the fetch's
// limit: a server dripping its headers a byte at a time, or a pipe nobody writes to.
TEST(RemoteScenario, ASourceThatNeverAnswersHoldsAHeadlessRunNoLongerThanTheLimit) {
  DripServer server(std::chrono::milliseconds(500));
  TempDir dir;
  const std::string pipe = (dir.path() / "config.pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string source;
    const char* reason;
  };
  for (const Case& c :
       {Case{server.Url(), "no answer in time"}, Case{pipe, "is not a regular file"}}) {
    const std::filesystem::path data = dir.path() / "data";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TILEFALL_BINARY +
                      " --headless --seconds 3 --seed 5 --data-dir " + data.string() +
                      " --remote-config " + c.source + " > /dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The fetch's limit (5 s) and the game's start, with room to spare.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.source;
    std::ifstream log(data / "tilefall.log");
    std::string text(std::istreambuf_iterator<char>(log), {});
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace remote_test
