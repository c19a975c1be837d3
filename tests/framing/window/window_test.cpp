// The match in a real window (run under xvfb-run): a 4x4 match in progress with the
// whole floor in view in a portrait and a landscape window, the death view with the
// level-failed panel, and the menu in a landscape window. Saves match_4x4.png,
// match_4x4_landscape.png, death_view.png and menu_landscape.png.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/session.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "game/characters/player_collision.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/match_status_line.hpp"

namespace {

namespace fs = std::filesystem;
// RunFor turns seconds into a count at 60 frames a second, so this step and that 60 have to change
// together.
constexpr double kFrame = 1.0 / 60.0;

// The tests fill this by position, so the field order matters: {540, 960, 30, 5, "hunter", 1} is a
// 540x960 window, level 30, seed 5, and a tap at 1.
struct WindowRun {
  int width, height;
  int level;
  uint64_t seed;
  const char* bot;
  double tapAt;  // negative: nobody taps
};

class FramingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    // The process id keeps runs going on at the same time out of each other's save data; clearing
    // the folder first drops whatever an earlier process with the same id left.
    dir = fs::temp_directory_path() / ("tilefall_framing_window-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The session goes before the window because its engine holds the GL renderer that draws into
    // that window.
    session.reset();
    window.reset();
    fs::remove_all(dir);
  }

  void Start(const WindowRun& run) {
    width = run.width;
    window = engine::Window::Open(
        {.width = run.width, .height = run.height, .title = "tilefall framing", .samples = 0});
    ASSERT_NE(window, nullptr) << SDL_GetError();
    app::RunOptions options;
    options.dataDir = dir;
    options.seed = run.seed;
    options.level = run.level;
    options.bot = run.bot;
    options.tapAt = run.tapAt;
    options.adsOff = true;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    renderer = session->engine().GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr) << "drawn through GL";
  }
  void RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame instead of cutting down: 1.3 seconds gives 78 frames
    // even if the product lands just under 78.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      RunFrame();
  }
  void RunFrame() {
    session->engine().RunFrame(kFrame);
    session->AfterFrame();
    renderer->Present();
    window->Swap();
  }
  // Saves the frame and checks it is a picture: many colours, not one flat fill.
  void Shot(const std::string& name) {
    // Draws one more frame and reads it back before any swap, since a GL back buffer's contents
    // are undefined after one.
    session->engine().RunFrame(kFrame);
    renderer->Present();
    engine::Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, width);
    std::set<uint32_t> colours;
    // Samples every seventh pixel, 28 bytes apart; the i + 3 bound keeps a whole pixel in range.
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
      colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u) << name;
    const char* shots = std::getenv("FRAMING_SHOT_DIR");
    // Without FRAMING_SHOT_DIR the picture goes to the temp folder itself, outside dir, so
    // TearDown leaves it there.
    std::string path = (shots ? fs::path(shots) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
  }

  std::unique_ptr<engine::Window> window;
  int width = 0;
  fs::path dir;
  std::unique_ptr<app::Session> session;
  // Borrowed from the session's engine, so it must not be used once session is reset.
  engine::GlRenderer* renderer = nullptr;
};

TEST_F(FramingWindow, FourByFourMatchInProgress) {
  Start({540, 960, 30, 5, "hunter", 1});
  RunFor(6);
  ASSERT_NE(game::GamePlayController::instance, nullptr);
  ASSERT_FALSE(game::GamePlayController::instance->isTypeMap3X3);
  Shot("match_4x4.png");
}

// Same level, seed and bot as the portrait test, so only the window's shape differs.
TEST_F(FramingWindow, FourByFourMatchInALandscapeWindow) {
  Start({1280, 720, 30, 5, "hunter", 1});
  RunFor(6);
  ASSERT_NE(game::GamePlayController::instance, nullptr);
  ASSERT_FALSE(game::GamePlayController::instance->isTypeMap3X3);
  Shot("match_4x4_landscape.png");
}

TEST_F(FramingWindow, DeathViewWithTheLevelFailedPanel) {
  Start({540, 960, 30, 1, "idle", 1});
  // Waits at most 900 frames, 15 simulated seconds, and looks the player up afresh each time
  // because there may be none yet.
  for (int i = 0; i < 60 * 15; ++i) {
    auto* player = game::PlayerCollision::instance;
    if (player && player->isDead) break;
    RunFrame();
  }
  ASSERT_NE(game::PlayerCollision::instance, nullptr);
  ASSERT_TRUE(game::PlayerCollision::instance->isDead) << "the idle player never fell";
  RunFor(1.3);  // the camera's move in, and the panel's button
  engine::GameObject* line = session->engine().Find("MatchLine");
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->GetComponent<game::MatchStatusLine>()->label->gameObject().activeSelf())
      << "the match line goes with the player's death";
  Shot("death_view.png");
}

TEST_F(FramingWindow, MenuInALandscapeWindow) {
  Start({960, 540, 30, 5, "none", -1});
  RunFor(1);
  Shot("menu_landscape.png");
}

}  // namespace
