// A run that loses the window's focus for a while (--focus-loss) plays the same match as
// one that never does: every event comes at the same game time, shifted by nothing. Only
// the local clock moves on while away, as a phone's does, so what reads it may differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_run.hpp"

namespace {

using app_test::GameRun;
using app_test::RunSetup;

struct Stamp {
  double t;
  std::string ev;
  bool operator==(const Stamp&) const = default;
};

void PrintTo(const Stamp& s, std::ostream* os) {
  *os << s.t << " " << s.ev;
}

// Every event but the log lines and the pause itself, with its time.
std::vector<Stamp> Stamps(const GameRun& run) {
  std::vector<Stamp> out;
  for (const auto& e : run.events) {
    std::string ev = e.Find("ev")->AsString();
    if (ev == "log" || ev == "pause" || ev == "resume") continue;
    out.push_back({e.Find("t")->AsFloat(), ev});
  }
  return out;
}

// The match's own events in full: what happened, not only when.
std::vector<std::string> MatchEvents(const GameRun& run) {
  std::vector<std::string> out;
  for (const char* ev : {"tap", "paint", "countdown", "fall", "reset", "targets", "knock", "getup",
                         "death", "lose", "win", "sound", "press"}) {
    for (const auto* e : run.Of(ev))
      out.push_back(e->Dump());
  }
  return out;
}

struct FocusCase {
  const char* name;
  std::vector<std::string> windows;  // --focus-loss values
  std::vector<double> pausedAt;      // game times of the pauses
};

class FocusLossRun : public app_test::RunFixture, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLossRun, KeepsEveryEventTimeOfTheRunWithoutIt) {
  // The idle bot stands still until the floor drops under it; the opponents run and push.
  const std::vector<std::string> args = {"--headless", "--bot",     "idle", "--level",
                                         "3",          "--seed",    "7",    "--until",
                                         "match-end",  "--seconds", "60"};
  GameRun plain = app_test::RunGame(app_test::Setup(args), dir / "plain");
  RunSetup setup = app_test::Setup(args);
  for (const std::string& w : GetParam().windows) {
    setup.args.push_back("--focus-loss");
    setup.args.push_back(w);
  }
  GameRun away = app_test::RunGame(setup, dir / "away");
  ASSERT_EQ(plain.exitCode, 0);
  ASSERT_EQ(away.exitCode, 0);
  ASSERT_TRUE(plain.Ended()) << "the match did not end";
  EXPECT_EQ(Stamps(away), Stamps(plain));
  EXPECT_EQ(MatchEvents(away), MatchEvents(plain));
  std::vector<double> pauses, resumes;
  for (const auto* e : away.Of("pause")) {
    EXPECT_EQ(e->Find("reason")->AsString(), "focus");
    pauses.push_back(e->Find("t")->AsFloat());
  }
  for (const auto* e : away.Of("resume"))
    resumes.push_back(e->Find("t")->AsFloat());
  EXPECT_EQ(pauses, GetParam().pausedAt);
  EXPECT_EQ(resumes, GetParam().pausedAt) << "game time stood still while away";
  EXPECT_TRUE(plain.Of("pause").empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, FocusLossRun,
                         testing::Values(FocusCase{"DuringATurn", {"6:2.5"}, {6.0}},
                                         FocusCase{"AtTheCountdown", {"4.5:0.75"}, {4.5}},
                                         FocusCase{"Twice", {"2:1", "7:4"}, {2.0, 6.0}},
                                         FocusCase{"Minimised", {"6:2.5:minimise"}, {6.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
