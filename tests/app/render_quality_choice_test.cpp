// The render quality a window starts with: the option over the stored setting, and a
// stored value that is none of the choices read as auto with one log line.
#include "app/render_quality_choice.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace {

using engine::RenderQuality;

// Checks which render quality is chosen from an optional command-line value and a stored setting,
// and whether the choice logs a line about the setting. Each case runs against its own in-memory
// settings, installed as the global instance, while a trace listener collects log lines. Both
// globals point into the fixture and are cleared before it goes away.
struct Case {
  const char* name;
  const char* stored;  // nullptr: nothing stored
  std::optional<RenderQuality> option;
  RenderQuality chosen;
  bool logged;
};

// Google Test finds this by argument-dependent lookup and prints the case's name instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ChosenQuality : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    engine::log::SetStderr(false);
    engine::Trace::SetListener([this](const engine::json::Value& v) {
      if (const auto* ev = v.Find("ev"); ev && ev->AsString() == "log") {
        lines.push_back(v.Find("line")->AsString());
      }
    });
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
  }
  void TearDown() override {
    // The instance is a plain pointer to what prefs owns, so it is cleared before the fixture's
    // members are destroyed.
    engine::PlayerPrefs::SetInstance(nullptr);
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::vector<std::string> lines;
};

TEST_P(ChosenQuality, OptionThenStoredSettingThenAuto) {
  const Case& c = GetParam();
  if (c.stored) {
    ASSERT_TRUE(prefs->SetString(app::kRenderQualityKey, c.stored));
  }
  // Drops lines logged while opening and storing, so that only those of the choice itself count.
  lines.clear();
  EXPECT_EQ(app::ChosenRenderQuality(c.option), c.chosen);
  bool logged = false;
  for (const std::string& l : lines)
    logged = logged || l.find(app::kRenderQualityKey) != std::string::npos;
  EXPECT_EQ(logged, c.logged);
}

// The bad value ultra is logged only when it is consulted: under an option of medium the choice is
// medium and no line appears.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChosenQuality,
    ::testing::Values(Case{"Nothing", nullptr, std::nullopt, RenderQuality::kAuto, false},
                      Case{"Stored", "low", std::nullopt, RenderQuality::kLow, false},
                      Case{"StoredAuto", "auto", std::nullopt, RenderQuality::kAuto, false},
                      Case{"OptionOverStored", "low", RenderQuality::kHigh, RenderQuality::kHigh,
                           false},
                      Case{"BadStored", "ultra", std::nullopt, RenderQuality::kAuto, true},
                      Case{"BadStoredUnderAnOption", "ultra", RenderQuality::kMedium,
                           RenderQuality::kMedium, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChosenQualityWithoutSettings, IsAuto) {
  engine::PlayerPrefs::SetInstance(nullptr);
  EXPECT_EQ(app::ChosenRenderQuality(std::nullopt), RenderQuality::kAuto);
}

}  // namespace
