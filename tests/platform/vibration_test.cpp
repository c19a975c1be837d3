// The local vibration provider on a real (virtual) gamepad: the trace tells whether a
// gamepad rumbled.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "input/virtual_gamepad.hpp"
#include "platform/vibration.hpp"

namespace {

class LocalVibrationTest : public ::testing::Test {
 protected:
  // The listener captures this, so the destructor has to remove it before the members it writes to
  // are destroyed.
  LocalVibrationTest() {
    engine::Trace::SetListener([this](const engine::json::Value& v) {
      if (v.Find("ev")->AsString() == "vibrate") vibrations.push_back(v);
    });
  }
  ~LocalVibrationTest() override { engine::Trace::SetListener(nullptr); }

  // Members are built in this order and destroyed in reverse: input needs the engine, and sdl
  // holds a reference to input, so sdl must go first.
  ControllerSubsystem controllers;
  engine::Engine engine;
  engine::Input& input = engine.AddSystem(std::make_unique<engine::Input>(engine));
  engine::SdlInput sdl{input};
  std::vector<engine::json::Value> vibrations;
};

TEST_F(LocalVibrationTest, TheTraceSaysWhetherAGamepadRumbled) {
  ASSERT_TRUE(controllers.ok()) << SDL_GetError();
  VirtualGamepad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  VirtualGamepad::Deliver(sdl);
  platform::LocalVibration local;
  platform::Vibration::SetProvider(&local);

  struct Step {
    bool plugged;
    int64_t ms;
  };
  // The plugged case comes first because the pad is not plugged in again after Unplug.
  for (Step step : {Step{true, 40}, Step{false, 25}}) {
    SCOPED_TRACE(step.plugged);
    if (!step.plugged) {
      pad.Unplug();
      VirtualGamepad::Deliver(sdl);
    }
    // Drops earlier records so that the size check counts this call alone.
    vibrations.clear();
    platform::Vibration::Vibrate(step.ms);
    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_EQ(vibrations[0].Find("ms")->AsInt(), step.ms);
    EXPECT_EQ(vibrations[0].Find("gamepad")->AsBool(), step.plugged);
    EXPECT_EQ(local.lastRumbled(), step.plugged);
  }
  // Two calls but one rumble: the second was traced without reaching the pad.
  EXPECT_EQ(pad.rumbles, 1);
  // The provider is a local variable, so it must be unregistered before it goes out of scope.
  platform::Vibration::SetProvider(nullptr);
}

}  // namespace
