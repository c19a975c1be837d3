// The game's first screens in a real window (run under xvfb-run): the main menu with
// the settings fanned out by a tap on the gear, the tutorial's first screen with the
// controls, its second screen with the arrow over the safe tile, and the pause panel over
// a match. Saves menu_settings.png, tutorial_controls.png, tutorial_arrow.png and
// pause_panel.png.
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
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/flow/settings_menu.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 540, kH = 960;
constexpr double kFrame = 1.0 / 60.0;

class FlowWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("tilefall flow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW,
                              kH, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    dir = fs::temp_directory_path() / ("tilefall_flow_window-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    session.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    fs::remove_all(dir);
  }

  void Start(double tapAt, int level = 1) {
    app::RunOptions options;
    options.dataDir = dir;
    options.seed = 12;
    options.level = level;
    options.tapAt = tapAt;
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
    const char* shots = std::getenv("FLOW_SHOT_DIR");
    std::string path = (shots ? fs::path(shots) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
  }
  void Tap(engine::Component& c) {
    engine::Vector2 at = c.GetComponent<engine::ui::RectTransform>()->worldRect().center();
    auto* input = engine::Input::Of(session->engine());
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    Run(kFrame * 3);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame);
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  fs::path dir;
  std::unique_ptr<app::Session> session;
  engine::GlRenderer* renderer = nullptr;
};

TEST_F(FlowWindow, MainMenuWithTheSettingsFannedOut) {
  Start(-1);
  Run(1.0);
  engine::GameObject* holder = session->engine().Find("SettingsMenu");
  ASSERT_TRUE(holder);
  auto* menu = holder->GetComponent<game::SettingsMenu>();
  Tap(*menu->mainButton);
  ASSERT_TRUE(menu->isExpanded);
  Run(0.8);
  Shot("menu_settings.png");
}

TEST_F(FlowWindow, TutorialSecondScreenWithTheArrow) {
  Start(0.5);
  Run(0.4 + 0.5 + 2.2);
  ASSERT_TRUE(session->engine().Find("TutorialStep2"));
  Shot("tutorial_arrow.png");
}

TEST_F(FlowWindow, TutorialFirstScreenWithTheControls) {
  Start(0.5);
  Run(0.4 + 0.5 + 0.8);
  engine::GameObject* step1 = session->engine().Find("TutorialStep1");
  ASSERT_TRUE(step1 && step1->activeInHierarchy());
  engine::GameObject* help = session->engine().Find("ControlsHelp");
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->transform().IsChildOf(step1->transform()));
  Shot("tutorial_controls.png");
}

// Esc in the middle of a turn on level 2: the panel over the frozen match.
TEST_F(FlowWindow, PausePanelOverAMatch) {
  Start(0.5, 2);
  Run(0.4 + 0.5 + 4.0);
  auto* input = engine::Input::Of(session->engine());
  input->PushKey(engine::Key::Escape, true);
  Run(kFrame * 2);
  input->PushKey(engine::Key::Escape, false);
  ASSERT_TRUE(game::PauseMenu::instance && game::PauseMenu::instance->isOpen());
  Run(0.5);
  Shot("pause_panel.png");
}

}  // namespace
