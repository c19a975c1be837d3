#pragma once
// A game session drawing into a real GL window (run under xvfb-run): the window and its
// context, frames that present and swap, a tap on a named object, and a saved frame that
// must be a picture rather than one flat fill.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/session.hpp"
#include "engine/input/input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/window/window.hpp"

namespace test_support {

class GlWindowSession : public ::testing::Test {
 protected:
  static constexpr int kW = 540, kH = 960;
  static constexpr double kFrame = 1.0 / 60.0;
  // The window's size; a test that wants another sets it before SetUp.
  int windowWidth = kW, windowHeight = kH;

  // Opens the window; the test then starts its session with the options it needs.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    window = engine::Window::Open(
        {.width = windowWidth, .height = windowHeight, .title = "tilefall test", .samples = 0});
    ASSERT_NE(window, nullptr) << SDL_GetError();
    dir =
        std::filesystem::temp_directory_path() / ("tilefall_gl_window-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    session.reset();
    window.reset();
    std::filesystem::remove_all(dir);
  }

  void StartSession(app::RunOptions options) {
    options.dataDir = dir;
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
      window->Swap();
    }
  }
  // Saves the frame into the folder named by shotDirVariable (else the temp folder).
  void Shot(const std::string& name, const char* shotDirVariable) {
    session->engine().RunFrame(kFrame);
    renderer->Present();
    engine::Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, windowWidth);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
      colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u) << name;
    const char* shots = std::getenv(shotDirVariable);
    std::filesystem::path path =
        (shots ? std::filesystem::path(shots) : std::filesystem::temp_directory_path()) / name;
    EXPECT_TRUE(engine::SavePng(image, path)) << path;
  }
  engine::GameObject* Lookup(const std::string& name) {
    for (const auto& o : session->engine().objects()) {
      if (o->name() == name && !o->isDestroyed()) return o.get();
    }
    return nullptr;
  }
  void Tap(const engine::GameObject& o) {
    engine::Vector2 at = o.GetComponent<engine::ui::RectTransform>()->worldRect().center();
    auto* input = engine::Input::Of(session->engine());
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    Run(kFrame * 3);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Run(kFrame);
  }
  void Tap(const std::string& name) {
    engine::GameObject* o = Lookup(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    Tap(*o);
  }
  void Tap(const engine::Component& c) { Tap(c.gameObject()); }

  std::unique_ptr<engine::Window> window;
  std::filesystem::path dir;
  std::unique_ptr<app::Session> session;
  engine::GlRenderer* renderer = nullptr;
};

}  // namespace test_support
