// Whole headless runs: six matches from level 1 with the hunter bot, where with every ad
// filled interstitials show only from level 2 on, never closer than the gap on the local
// clock, and every match reaches its panel; with no fill the game plays as without ads.
// Lost matches with interstitials armed still reach the level-failed panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/json/value.hpp"
#include "prefs/temp_dir.hpp"
#include "support/trace_file.hpp"

namespace {

constexpr const char* kHunterRun = " --bot hunter --matches 6 --level 1";

std::vector<engine::json::Value> RunGame(const std::filesystem::path& dir, const std::string& ads,
                                         const std::string& run = kHunterRun, int seed = 11) {
  std::filesystem::path trace = dir / "trace.jsonl";
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TILEFALL_BINARY + " --headless" + run +
                    " --seed " + std::to_string(seed) + " --data-dir " + (dir / "data").string() +
                    " --trace " + trace.string() + ads + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return test_support::ReadTrace(trace);
}

std::string Field(const engine::json::Value& e, const char* name) {
  const auto* f = e.Find(name);
  return f && f->kind() == engine::json::Value::Kind::String ? f->AsString() : "";
}

// The scene, panel and press events: the game as the player sees it.
std::vector<std::string> Play(const std::vector<engine::json::Value>& events) {
  std::vector<std::string> play;
  for (const auto& e : events) {
    std::string ev = Field(e, "ev");
    if (ev == "scene" || ev == "panel" || ev == "press") {
      play.push_back(ev + " " + Field(e, "name") + Field(e, "button"));
    }
  }
  return play;
}

TEST(HunterRun, FullFillShowsPacedInterstitialsFromLevelTwo) {
  TempDir dir;
  auto events = RunGame(dir.path(), " --ads fill=1");
  int level = 1, panels = 0, shows = 0;
  std::vector<double> closes;
  double shownAt = -1;
  for (const auto& e : events) {
    std::string ev = Field(e, "ev");
    if (ev == "pref" && Field(e, "key") == "Level")
      level = static_cast<int>(e.Find("value")->AsInt());
    if (ev == "panel" &&
        (Field(e, "name") == "LevelComplete" || Field(e, "name") == "LevelFailed") &&
        e.Find("shown")->AsBool()) {
      ++panels;
    }
    if (ev == "ad" && Field(e, "format") == "interstitial" && Field(e, "what") == "show") {
      ++shows;
      EXPECT_GE(level, 2) << "shown at level " << level;
      double t = e.Find("t")->AsFloat();
      // Game time stands still under an ad, so the gap between two shows is at least the
      // pacing gap less the length of the ad in between.
      if (shownAt >= 0) {
        EXPECT_GE(t - shownAt, 10.0 - 6.0) << "show at " << t;
      }
      shownAt = t;
    }
    if (ev == "ad" && Field(e, "format") == "interstitial" && Field(e, "what") == "closed") {
      closes.push_back(shownAt);
    }
  }
  EXPECT_EQ(panels, 6);
  EXPECT_GE(shows, 2);
  EXPECT_EQ(static_cast<int>(closes.size()), shows) << "every shown interstitial closes";
}

TEST(HunterRun, NoFillPlaysAsWithoutAds) {
  TempDir withAds, without;
  auto a = Play(RunGame(withAds.path(), " --ads fill=0"));
  auto b = Play(RunGame(without.path(), ""));
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

// The idle bot loses every match; from level 3 the interstitial is armed, so losses meet
// both a refused show (within the gap) and a shown one, and each must still open its panel.
TEST(IdleRun, EveryLostMatchReachesItsPanelWithAdsFilled) {
  TempDir dir;
  auto events = RunGame(dir.path(), " --ads fill=1", " --bot idle --matches 4 --level 3");
  int losses = 0, failedPanels = 0, shows = 0, refusals = 0;
  for (const auto& e : events) {
    std::string ev = Field(e, "ev");
    if (ev == "lose") ++losses;
    if (ev == "panel" && Field(e, "name") == "LevelFailed" && e.Find("shown")->AsBool())
      ++failedPanels;
    if (ev == "ad" && Field(e, "format") == "interstitial") {
      shows += Field(e, "what") == "show";
      refusals += Field(e, "what") == "refused";
    }
  }
  EXPECT_EQ(losses, 4);
  EXPECT_EQ(failedPanels, 4);
  EXPECT_GE(shows, 1);
  EXPECT_GE(refusals, 1);
}

// A casual bot's run with ads and the window going away ends by itself: every full-screen
// ad is closed, a tap an ad swallowed is made again, the bot lets go of the joystick under
// an ad. An app-open ad follows a minimise only, never while another full-screen ad is up.
struct EndingCase {
  const char* name;
  const char* run;
  int matches;
  bool appOpen;  // an app-open ad shows
};

class EndingRun : public testing::TestWithParam<EndingCase> {};

TEST_P(EndingRun, EndsWithEveryMatchPlayed) {
  const EndingCase& c = GetParam();
  TempDir dir;
  std::string run = std::string(" --bot casual --matches ") + std::to_string(c.matches) +
                    " --seconds 400" + c.run;
  // --seconds stops a run that hangs, which then falls short of its matches.
  auto events = RunGame(dir.path(), "", run, 5);
  int ends = 0, appOpens = 0;
  std::string up;  // the full-screen ad on the screen
  for (const auto& e : events) {
    std::string ev = Field(e, "ev"), what = Field(e, "what"), format = Field(e, "format");
    ends += ev == "win" || ev == "lose";
    if (ev != "ad" || format == "banner") continue;
    if (what == "show" && format == "app_open") {
      ++appOpens;
      EXPECT_EQ(up, "") << "an app-open ad over another ad at " << e.Find("t")->AsFloat();
    }
    if (what == "show") up = format;
    if (what == "closed" || what == "show_failed") up = "";
  }
  EXPECT_EQ(ends, c.matches);
  EXPECT_EQ(appOpens > 0, c.appOpen);
}

INSTANTIATE_TEST_SUITE_P(
    AdsAndFocus, EndingRun,
    testing::Values(
        EndingCase{"FocusLost", " --ads fill=1,latency=0.5 --focus-loss 20:2", 2, false},
        EndingCase{"Minimised", " --ads fill=1,latency=0.5 --focus-loss 20:2:minimise", 2, true},
        EndingCase{"SwallowedTaps", " --ads fill=0.5,latency=0.8,fail=0.3,close=0.5", 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
