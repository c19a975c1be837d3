// The gap between windowed frames: real time since the last frame, except after a pause,
// when the time spent away is dropped and the next gap is one frame at the pace.
#include "engine/window/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(FramePacer, ARestartDropsTheTimeAwayAndGivesOneFrame) {
  engine::FramePacer pacer;
  pacer.NextGap();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_GE(pacer.NextGap(), 0.12) << "a plain gap is the real time";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // away
  pacer.Restart();
  double gap = pacer.NextGap();
  EXPECT_GE(gap, 1.0 / 60.0);
  EXPECT_LT(gap, 1.0 / 60.0 + 0.05) << "the time away never reaches the game";
}

}  // namespace
