// A stored "Level" that is not a level number (below 1, or of another type) reads as
// level 1, with one line naming what is stored.
#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
