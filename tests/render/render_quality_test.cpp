// The render-level controller fed with frame-time sequences: a frame cost per level and
// per second of the run stands for the machine, and each frame costs what the level then
// chosen costs there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/render_quality.hpp"

namespace {

using engine::QualityController;
using engine::RenderQuality;

constexpr double kBudget = 1.0 / 60.0;
constexpr int kLowest = static_cast<int>(engine::kRenderLevels.size()) - 1;

// Milliseconds a frame costs at a level, t seconds into the run.
using Machine = std::function<double(int level, double t)>;

// Each level costs a fixed time from the start.
Machine Costs(std::vector<double> ms) {
  return [ms](int level, double) { return ms[static_cast<size_t>(level)]; };
}

struct Change {
  double t;
  int level;
};

struct Played {
  std::vector<Change> changes;
  int finalLevel = 0;
  int changesAfter(double t) const {
    int n = 0;
    for (const Change& c : changes)
      n += c.t >= t;
    return n;
  }
};

Played Play(QualityController& controller, const Machine& machine, double seconds) {
  Played run;
  for (double t = 0; t < seconds;) {
    double frame = machine(controller.level(), t) / 1000;
    t += frame;
    if (controller.AddFrame(frame, kBudget)) run.changes.push_back({t, controller.level()});
  }
  run.finalLevel = controller.level();
  return run;
}

struct AutoCase {
  std::string name;
  Machine machine;
  double seconds;
  int finalLevel;
  // Changes allowed in the last half of the run: a settled controller makes none.
  int lateChanges;
  // Levels that draw as the one above them on this machine.
  std::vector<int> passOver = {};
};

void PrintTo(const AutoCase& c, std::ostream* os) {
  *os << c.name;
}

class AutoLevels : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoLevels, SettleWhereFramesFit) {
  const AutoCase& c = GetParam();
  QualityController controller;
  std::vector<int> steps;  // the levels it may choose, most costly first
  for (int level = 0; level <= kLowest; ++level) {
    if (std::find(c.passOver.begin(), c.passOver.end(), level) == c.passOver.end()) {
      steps.push_back(level);
    } else {
      controller.PassOver(level);
    }
  }
  auto step = [&](int level) {
    auto at = std::find(steps.begin(), steps.end(), level);
    EXPECT_NE(at, steps.end()) << "level " << level << " is passed over";
    return static_cast<int>(at - steps.begin());
  };
  Played run = Play(controller, c.machine, c.seconds);
  EXPECT_EQ(run.finalLevel, c.finalLevel);
  EXPECT_LE(run.changesAfter(c.seconds / 2), c.lateChanges);
  for (size_t i = 0; i < run.changes.size(); ++i) {
    int before = i ? run.changes[i - 1].level : 0;
    EXPECT_EQ(std::abs(step(run.changes[i].level) - step(before)), 1) << "one step at a time";
    if (i == 0) continue;
    EXPECT_GE(run.changes[i].t - run.changes[i - 1].t, QualityController::kWindowSeconds * 0.99)
        << "at most one change a second";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, AutoLevels,
    ::testing::Values(
        // A GPU: far under the budget, or waiting for the display's refresh at 60 Hz.
        AutoCase{"Gpu", Costs({2, 2, 2, 2, 2}), 30, 0, 0},
        AutoCase{"VsyncBound", Costs({16.7, 16.7, 16.7, 16.7, 16.7}), 30, 0, 0},
        // Smooth edges are what costs: off is enough.
        AutoCase{"MsaaBound", Costs({40, 26, 14, 13, 12}), 30, 2, 0},
        // Even the smallest picture misses: the lowest step, and no further.
        AutoCase{"SlowEverywhere", Costs({90, 70, 50, 40, 30}), 30, kLowest, 0},
        // A step that only just fits is kept, not flipped up and down.
        AutoCase{"NoFlapping", Costs({24, 9, 8, 8, 8}), 60, 1, 0},
        // A heavy start (loading) then room again: back to the top.
        AutoCase{"Recovers",
                 [](int level, double t) { return t < 5 ? 60.0 - 8 * level : 4.0 + level; }, 40, 0,
                 0},
        // The scene gets lighter later: the step above is taken again once it fits.
        AutoCase{"RisesWhenTheSceneLightens",
                 [](int level, double t) {
                   double k = t < 10 ? 1.0 : 0.4;
                   return k * std::vector<double>{40, 30, 20, 15, 12}[level];
                 },
                 40, 1, 0},
        // 2x is 4x on this driver: down from 4x straight to none, and back.
        AutoCase{"SameSamplesPassedOver",
                 [](int level, double t) {
                   return t < 5 ? 40.0 - 5 * level : std::vector<double>{10, 10, 6, 5, 5}[level];
                 },
                 40,
                 0,
                 0,
                 {1}}),
    [](const auto& info) { return info.param.name; });

// A machine where the step below looks hardly cheaper in its first second (it settles
// slowly) and then much cheaper: every raise is predicted to fit and then misses. The
// raises come ever further apart.
TEST(AutoLevelsUndone, ARaiseThatDoesNotFitWaitsLongerEachTime) {
  QualityController controller;
  int lastLevel = 0;
  double since = 0;
  Machine machine = [&](int level, double t) {
    if (level != lastLevel) lastLevel = level, since = t;
    if (level == 0) return 21.0;
    return t - since < 1.2 ? 19.0 : 6.0;
  };
  Played run = Play(controller, machine, 150);
  std::vector<double> raises;
  for (size_t i = 1; i < run.changes.size(); ++i) {
    if (run.changes[i].level < run.changes[i - 1].level) raises.push_back(run.changes[i].t);
  }
  ASSERT_GE(raises.size(), 3u);
  for (size_t i = 2; i < raises.size(); ++i) {
    EXPECT_GT(raises[i] - raises[i - 1], raises[i - 1] - raises[i - 2]) << "raise " << i;
  }
}

struct FixedCase {
  RenderQuality quality;
  int level;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << engine::RenderQualityName(c.quality);
}

class FixedLevels : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedLevels, HoldTheirStepWhateverTheFramesTake) {
  const FixedCase& c = GetParam();
  QualityController controller(c.quality);
  EXPECT_EQ(controller.level(), c.level);
  for (double ms : {90.0, 1.0}) {
    Played run = Play(controller, Costs({ms, ms, ms, ms, ms}), 10);
    EXPECT_TRUE(run.changes.empty());
    EXPECT_EQ(run.finalLevel, c.level);
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, FixedLevels,
                         ::testing::Values(FixedCase{RenderQuality::kHigh, 0},
                                           FixedCase{RenderQuality::kMedium, 2},
                                           FixedCase{RenderQuality::kLow, 3}),
                         [](const auto& info) {
                           return std::string(engine::RenderQualityName(info.param.quality));
                         });

TEST(QualityControllerInput, FramesThatAreNoTimesAreIgnored) {
  QualityController controller;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(controller.AddFrame(-1, kBudget));
    EXPECT_FALSE(controller.AddFrame(nan, kBudget));
    EXPECT_FALSE(controller.AddFrame(0.1, 0));
    EXPECT_FALSE(controller.AddFrame(0.1, nan));
  }
  EXPECT_EQ(controller.level(), 0);
}

TEST(RenderQualityNames, ReadBackWhatTheyWrite) {
  for (RenderQuality q :
       {RenderQuality::kAuto, RenderQuality::kHigh, RenderQuality::kMedium, RenderQuality::kLow}) {
    EXPECT_EQ(engine::ParseRenderQuality(engine::RenderQualityName(q)), q);
  }
  for (const char* bad : {"", "HIGH", "ultra", "auto ", "0"}) {
    EXPECT_FALSE(engine::ParseRenderQuality(bad).has_value()) << bad;
  }
}

}  // namespace
