// A stored "Level" that is not a level number (below 1, or of another type) reads as
// level 1, with one line naming what is stored.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game/state/manager_data.hpp"
#include "json/log_capture.hpp"
#include "state/state_fixture.hpp"

namespace {

using game::ManagerData;

TEST_F(StateTest, AStoredLevelThatIsNoLevelNumberReadsAsTheFirstLevelWithOneLine) {
  struct Case {
    const char* name;
    std::function<void()> store;
  };
  const Case cases[] = {
      {"zero", [this] { prefs->SetInt("Level", 0); }},
      {"negative", [this] { prefs->SetInt("Level", -5); }},
      {"lowest int", [this] { prefs->SetInt("Level", std::numeric_limits<int>::min()); }},
      {"text", [this] { prefs->SetString("Level", "abc"); }},
      {"float", [this] { prefs->SetFloat("Level", 2.5f); }},
  };
  for (const Case& c : cases) {
    c.store();
    LogCapture log;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(ManagerData::Level(), 1) << c.name;
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_NE(log.lines[0].find("\"Level\""), std::string::npos) << log.lines[0];
  }
}

TEST_F(StateTest, StoredLevelNumbersReadAsStored) {
  for (int level : {1, 2, 40, 41, std::numeric_limits<int>::max()}) {
    LogCapture log;
    ManagerData::Level(level);
    EXPECT_EQ(ManagerData::Level(), level);
    EXPECT_TRUE(log.lines.empty()) << level;
  }
}

// Progress stored as another SQLite type than the game writes is read, not thrown away
// to be overwritten at the next win; cash reads as a finite amount, never below nothing.
TEST_F(StateTest, ProgressStoredAsAnotherTypeIsReadAsItsValue) {
  struct Case {
    const char* name;
    std::function<void()> store;
    std::function<double()> read;
    double expected;
  };
  auto level = [] { return double(ManagerData::Level()); };
  auto cash = [] { return double(ManagerData::TotalCash()); };
  const Case cases[] = {
      {"level as text", [this] { prefs->SetString("Level", "37"); }, level, 37},
      {"level as a float", [this] { prefs->SetFloat("Level", 37.0f); }, level, 37},
      {"cash as an integer", [this] { prefs->SetInt("TotalCash", 120); }, cash, 120},
      {"cash as text", [this] { prefs->SetString("TotalCash", "90.5"); }, cash, 90.5},
      {"cash below nothing", [this] { prefs->SetFloat("TotalCash", -5); }, cash, 0},
      {"endless cash",
       [this] { prefs->SetFloat("TotalCash", std::numeric_limits<float>::infinity()); }, cash, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.store();
    LogCapture log;
    EXPECT_EQ(c.read(), c.expected);
  }
}

}  // namespace
