// Normal play keeps stderr to a few lines: the start, the stop, that no remote source is
// set, and real trouble. What repeats at every death or match (a switched-off mover asked
// to move, the start-of-match interstitial's line) goes to the log file only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "engine/core/app_identity.hpp"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

class QuietRun : public app_test::RunFixture {};

TEST_F(QuietRun, ThreeLostMatchesSayOnlyStartAndStopOnStderr) {
  // The idle player falls in every match; the idle bot presses each level-failed panel.
  app_test::GameRun run =
      app_test::RunGame(app_test::Setup({"--headless", "--bot", "idle", "--level", "3", "--seed",
                                         "5", "--matches", "3", "--seconds", "300"}),
                        dir);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.Of("lose").size(), 3u);
  std::vector<std::string> errors = Lines(run.errors);
  ASSERT_EQ(errors.size(), 4u) << run.errors;
  EXPECT_EQ(errors[0].rfind("tilefall " + std::string(engine::kAppVersion) + " starts: seed 5", 0),
            0u);
  EXPECT_EQ(errors[1].rfind("the clock starts at ", 0), 0u);
  // No remote source is set: said once, and no fetch failure is reported anywhere.
  EXPECT_EQ(errors[2].rfind("remote config: no source is set", 0), 0u);
  EXPECT_EQ(errors[3].rfind("tilefall stops at ", 0), 0u);
  for (const char* failure :
       {"Fetch encountered an error.", "Fetch failed for unknown reason", "the fetch failed"}) {
    EXPECT_EQ(run.log.find(failure), std::string::npos) << failure;
  }
  for (const char* line :
       {"Move while switched off does nothing", "==>Inter show before playing"}) {
    EXPECT_EQ(run.errors.find(line), std::string::npos) << line;
    EXPECT_NE(run.log.find(line), std::string::npos) << line << " stays in the log file";
  }
}

}  // namespace
