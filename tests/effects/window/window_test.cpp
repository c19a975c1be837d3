// The "ADS NOT READY" popup in a real window (run under xvfb-run), floated by the
// developer overlay's button over the main menu. Saves popup_ads_not_ready.png.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/session.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/effects/popup_effect.hpp"
#include "scenes/effects_overlay.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 540, kH = 960;
constexpr double kFrame = 1.0 / 60.0;

class EffectsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("tilefall effects", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kW, kH, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    dir = fs::temp_directory_path() / ("tilefall_effects_window-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    session.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    fs::remove_all(dir);
  }

  void Start(double tapAt) {
    app::RunOptions options;
    options.dataDir = dir;
    options.seed = 12;
    options.level = 2;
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
    const char* shots = std::getenv("EFFECTS_SHOT_DIR");
    std::string path = (shots ? fs::path(shots) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  fs::path dir;
  std::unique_ptr<app::Session> session;
  engine::GlRenderer* renderer = nullptr;
};

TEST_F(EffectsWindow, AdsNotReadyPopupOverTheMenu) {
  Start(-1);
  Run(1.0);
  scenes::EffectsOverlay::ShowAdsNotReady();
  ASSERT_NE(game::PopupEffect::instance, nullptr);
  EXPECT_TRUE(game::PopupEffect::instance->isShowing);
  Run(0.3);
  Shot("popup_ads_not_ready.png");
}

}  // namespace
