// Opening the window where none can be made, and the offscreen driver without a display.
// Every outcome leaves SDL's subsystems as they were.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/window/window.hpp"
#include "window/window_support.hpp"

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

struct OpenCase {
  const char* name;
  const char* driver;  // SDL_VIDEODRIVER; null: none chosen, and no display either
  const char* hint;    // a driver asked for through SDL's hint instead
  bool opens;
  const char* logged;  // null: nothing to say
  const char* driverUsed;
};

class OpenWindow : public ::testing::TestWithParam<OpenCase> {
 protected:
  void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

TEST_P(OpenWindow, GivesAWindowOrNullWithALogLine) {
  const OpenCase& c = GetParam();
  EnvVar driver("SDL_VIDEODRIVER", c.driver);
  EnvVar display("DISPLAY", nullptr);
  EnvVar wayland("WAYLAND_DISPLAY", nullptr);
  if (c.hint) SDL_SetHint(SDL_HINT_VIDEODRIVER, c.hint);
  LogCapture log;
  {
    IgnoreDriverLeaks gl(c.opens);
    std::unique_ptr<engine::Window> window = engine::Window::Open();
    EXPECT_EQ(window != nullptr, c.opens);
    if (c.logged) {
      EXPECT_TRUE(Logged(log, c.logged)) << c.logged;
    }
    if (window) {
      EXPECT_STREQ(SDL_GetCurrentVideoDriver(), c.driverUsed);
      EXPECT_EQ(SDL_GL_GetCurrentContext(), window->glContext());
    }
  }
  EXPECT_EQ(SDL_WasInit(kSubsystems), 0u) << "the subsystems go with the window";
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, OpenWindow,
    ::testing::Values(OpenCase{"NoGl", "dummy", nullptr, false, "no OpenGL 3.3 window", nullptr},
                      OpenCase{"UnknownDriverChosen", "nonesuch", nullptr, false,
                               "no window: ", nullptr},
                      // SDL may pick the offscreen driver itself.
                      OpenCase{"NoDisplay", nullptr, nullptr, true, nullptr, "offscreen"},
                      OpenCase{"NoDriverStarts", nullptr, "nonesuch", true,
                               "trying the offscreen video driver", "offscreen"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
