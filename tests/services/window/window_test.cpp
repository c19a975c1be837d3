// The menu's two panels in a real window (run under xvfb-run): the rating panel with
// four stars chosen, and the tester's panel opened with F2 with a level typed and two
// opponents picked. Saves rate_panel_stars.png and test_panel_open.png.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/session.hpp"
#include "engine/input/input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 540, kH = 960;
constexpr double kFrame = 1.0 / 60.0;

class PanelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("tilefall panels", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW,
                              kH, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    dir = fs::temp_directory_path() / ("tilefall_panel_window-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    session.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    fs::remove_all(dir);
  }

  void Start(int level) {
    app::RunOptions options;
    options.dataDir = dir;
    options.seed = 12;
    options.level = level;
    options.tapAt = -1;
    options.adsOff = true;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    renderer = session->engine().GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr) << "drawn through GL";
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      session->engine().RunFrame(kFrame);
      session->AfterFrame();
      renderer->Present();
      SDL_GL_SwapWindow(window);
    }
  }
  engine::Input& input() { return *engine::Input::Of(session->engine()); }
  void Tap(const std::string& name) {
    engine::GameObject* o = session->engine().Find(name);
    ASSERT_TRUE(o) << name;
    engine::Vector2 at = o->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    input().PushPointer(engine::PointerEvent::Phase::Down, at);
    Run(kFrame * 3);
    input().PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame * 2);
  }
  // Saves the frame and checks it is a picture: many colours, not one flat fill.
  void Shot(const std::string& name) {
    session->engine().RunFrame(kFrame);
    renderer->Present();
    engine::Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, kW);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
      colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u) << name;
    const char* shots = std::getenv("PANEL_SHOT_DIR");
    std::string path = (shots ? fs::path(shots) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  fs::path dir;
  std::unique_ptr<app::Session> session;
  engine::GlRenderer* renderer = nullptr;
};

TEST_F(PanelWindow, RatingPanelWithFourStarsChosen) {
  Start(3);
  Run(0.8);
  ASSERT_TRUE(session->engine().Find("RatePanel")) << "opens at level 3";
  Tap("ButtonStar4");
  Run(0.3);
  Shot("rate_panel_stars.png");
}

TEST_F(PanelWindow, TestPanelOpenedWithF2) {
  Start(2);
  Run(0.8);
  input().PushKey(engine::Key::F2, true);
  Run(kFrame);
  input().PushKey(engine::Key::F2, false);
  Run(kFrame);
  ASSERT_TRUE(session->engine().Find("ToolTestPanel"));
  Tap("InputLevel");
  input().PushText("12");
  Run(kFrame);
  Tap("PickerCommon3");
  Tap("PickerLegend2");
  Run(0.2);
  Shot("test_panel_open.png");
}

}  // namespace
