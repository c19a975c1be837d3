// The largest match (level 40: ten opponents on the 4x4 floor) in a real window (run
// under xvfb-run): every character draws in one call, so the whole picture stays far
// below one call per body part. Saves match_level40.png.
#include <gtest/gtest.h>

#include "game/match/game_play_controller.hpp"
#include "support/gl_window_session.hpp"

namespace {

class RenderWindow : public test_support::GlWindowSession {};

TEST_F(RenderWindow, TheLargestMatchDrawsEachCharacterInOneCall) {
  app::RunOptions options;
  options.seed = 5;
  options.level = 40;
  options.bot = "idle";
  options.tapAt = 1;
  options.adsOff = true;
  StartSession(options);
  Run(4);
  ASSERT_NE(game::GamePlayController::instance, nullptr);
  ASSERT_FALSE(game::GamePlayController::instance->isTypeMap3X3);
  Shot("match_level40.png", "RENDER_SHOT_DIR");
  const engine::FrameStats& stats = renderer->stats();
  EXPECT_EQ(stats.skinnedMeshes, 11) << "the player and ten opponents, one draw each";
  EXPECT_LE(stats.drawCalls, 60);
  EXPECT_LT(stats.triangles, 200000);
}

}  // namespace
