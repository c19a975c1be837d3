// A headless run is a function of its seed and options: the local clock starts at a
// fixed moment and moves with game time, so neither a stalled process nor the machine's
// time zone reaches the trace.
#include <gtest/gtest.h>

#include <string>

#include "app/game_run.hpp"

namespace {

using app_test::GameRun;
using app_test::RunSetup;
namespace fs = std::filesystem;

class ReproducibleRun : public app_test::RunFixture {
 protected:
  // Runs in the same folder each time, so even the log lines naming it agree.
  GameRun Run(RunSetup setup) {
    fs::remove_all(dir / "run");
    return app_test::RunGame(setup, dir / "run");
  }
};

// Three matches of the hunter knock opponents over again and again: every push that
// passes the praise gate draws a praise. Stopping the process for longer than the gap
// between praises must change nothing.
TEST_F(ReproducibleRun, SameSeedGivesTheSameTraceByteForByteWhenTheProcessStalls) {
  RunSetup setup = app_test::Setup({"--headless", "--bot", "hunter", "--level", "2", "--seed", "8",
                                    "--matches", "3", "--seconds", "400"},
                                   {"TZ=UTC0"});
  GameRun plain = Run(setup);
  setup.env = {"TZ=XYZ-9"};  // another time zone
  setup.stallAfter = R"("ev":"tap")";
  setup.stallSeconds = 5.5;
  GameRun stalled = Run(setup);
  ASSERT_EQ(plain.exitCode, 0);
  ASSERT_EQ(stalled.exitCode, 0);
  ASSERT_TRUE(stalled.stalled) << "the run ended before its first tap reached the trace";
  EXPECT_FALSE(plain.Of("praise").empty()) << "no push passed the praise gate";
  EXPECT_TRUE(plain.traceText == stalled.traceText) << "the traces differ";
}

struct ClockCase {
  const char* name;
  std::vector<std::string> clock;  // the --clock option, if any
  const char* start;               // the moment the run starts at
};

class HeadlessClock : public app_test::RunFixture, public testing::WithParamInterface<ClockCase> {};

// The quit time stamp ("DateTimeStart") is the clock's start plus the run's game time,
// written as the stored date-time text: UTC ticks with bit 63 set.
TEST_P(HeadlessClock, StartsAtAFixedMomentAndMovesWithGameTime) {
  RunSetup setup = app_test::Setup({"--headless", "--seconds", "2.5", "--seed", "4"});
  setup.args.insert(setup.args.end(), GetParam().clock.begin(), GetParam().clock.end());
  GameRun run = app_test::RunGame(setup, dir / "run");
  ASSERT_EQ(run.exitCode, 0);
  const engine::json::Value* stamp = nullptr;
  for (const auto* e : run.Of("pref")) {
    if (e->Find("key")->AsString() == "DateTimeStart") stamp = e;
  }
  ASSERT_TRUE(stamp) << "no quit time stamp";
  std::tm start{};
  ASSERT_TRUE(strptime(GetParam().start, "%Y-%m-%dT%H:%M:%SZ", &start));
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  int64_t ticks = kUnixEpochTicks + (static_cast<int64_t>(timegm(&start)) + 2) * kTicksPerSecond +
                  kTicksPerSecond / 2;
  uint64_t text = static_cast<uint64_t>(ticks) | (uint64_t{1} << 63);
  EXPECT_EQ(stamp->Find("value")->AsString(), std::to_string(static_cast<int64_t>(text)));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessClock,
                         testing::Values(ClockCase{"Default", {}, "2026-01-01T00:00:00Z"},
                                         ClockCase{"Given",
                                                   {"--clock", "2031-07-15T08:30:00Z"},
                                                   "2031-07-15T08:30:00Z"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
