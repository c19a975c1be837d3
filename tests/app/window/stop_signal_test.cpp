// A windowed run (under xvfb-run) asked to stop by a signal stops as a closed window does:
// the stop line and exit 0, the window drawn until then.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "app/game_run.hpp"

namespace {

class WindowStopSignal : public app_test::RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(WindowStopSignal, StopsTheRunAsAClosedWindow) {
  // SDL's dummy driver would make this a headless run: the real display is asked for.
  app_test::RunSetup setup = app_test::Setup(
      {"--bot", "hunter", "--level", "2", "--seed", "7", "--ads", "off", "--seconds", "900"},
      {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
  setup.sendAfter = R"("ev":"scene","name":"MainMenu")";
  setup.sendSignal = GetParam();
  app_test::GameRun run = app_test::RunGame(setup, dir);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors.find("running without a window"), std::string::npos) << run.errors;
  EXPECT_NE(run.log.find(std::string("stopping on SIG") + sigabbrev_np(GetParam())),
            std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("tilefall stops at"), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowStopSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
