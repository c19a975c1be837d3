// The render levels in a real window (run under xvfb-run): a white box turned on its
// corner over black, drawn at every level and switched between them frame by frame. Smooth
// edges show grey where the box's edge crosses a pixel; a level below full size draws the
// same box, stretched, while the overlay keeps its exact pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/mesh.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/runtime/install_systems.hpp"
#include "engine/window/window.hpp"

namespace {

using engine::Color;
using engine::RenderLevel;
using engine::Vector3;

constexpr int kW = 240, kH = 320;
// The overlay's square, in window pixels from the bottom-left corner.
constexpr int kMarkX = 8, kMarkY = 8, kMarkSize = 24;

struct Picture {
  int grey = 0;   // pixels part way between the box and the sky
  int white = 0;  // pixels of the box
  double cx = 0;  // the box's centre, in pixels
  double cy = 0;
  bool markExact = false;  // the overlay's square: red inside, not red one pixel outside
};

class RenderLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    window = engine::Window::Open({.width = kW, .height = kH, .title = "levels", .samples = 0});
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "no window: run under xvfb-run";
    engine::InstallSystems(engine,
                           {.headless = false, .systems = engine::SystemOptions::kRenderer});
    renderer = engine.GetSystem<engine::GlRenderer>();
    ASSERT_NE(renderer, nullptr);
    engine::RenderSettings& s = renderer->settings();
    s.fog = false;
    s.skyTop = s.skyHorizon = s.skyBottom = Color::black();
    s.sunColor = Color::black();
    engine::GameObject& cam = engine.CreateObject("cam");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -5});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<engine::Camera>();
    engine::GameObject& box = engine.CreateObject("box");
    box.transform().SetLocalEulerAngles({0, 0, 33});
    engine::Material m;
    m.unlit = true;
    box.AddComponent<engine::MeshRenderer>(renderer->AddMesh(art::mesh::Box()), m);
  }

  Picture Draw(std::optional<RenderLevel> level) {
    renderer->SetRenderLevel(level);
    engine.RunFrame(1.0 / 60.0);
    engine::OverlayRect mark;
    mark.pivot = {0, 0};
    mark.position = {kMarkX, kMarkY};
    mark.size = {kMarkSize, kMarkSize};
    mark.color = Color(1, 0, 0);
    renderer->overlay().DrawRect(mark);
    renderer->Present();
    engine::Image image = renderer->ReadPixels();
    window->Swap();
    return Measure(image);
  }

  static Picture Measure(const engine::Image& image) {
    Picture p;
    auto at = [&](int x, int yFromBottom) {
      return &image.rgba[(static_cast<size_t>(image.height - 1 - yFromBottom) * image.width + x) *
                         4];
    };
    double sx = 0, sy = 0;
    for (int y = kMarkY + kMarkSize + 4; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* px = at(x, y);
        if (px[1] > 235) {
          ++p.white, sx += x, sy += y;
        } else if (px[1] > 20) {
          ++p.grey;
        }
      }
    }
    if (p.white) p.cx = sx / p.white, p.cy = sy / p.white;
    auto red = [&](int x, int y) { return at(x, y)[0] > 250 && at(x, y)[1] < 5; };
    p.markExact = red(kMarkX, kMarkY) && red(kMarkX + kMarkSize - 1, kMarkY + kMarkSize - 1) &&
                  !red(kMarkX + kMarkSize, kMarkY + kMarkSize / 2) &&
                  !red(kMarkX + kMarkSize / 2, kMarkY + kMarkSize);
    return p;
  }

  static std::unique_ptr<engine::Window> window;
  engine::Engine engine;
  engine::GlRenderer* renderer = nullptr;
};
std::unique_ptr<engine::Window> RenderLevels::window;

struct LevelCase {
  std::optional<RenderLevel> level;
  bool smooth;
};

TEST_F(RenderLevels, EachLevelDrawsTheSameBoxWithItsOwnEdges) {
  const Picture plain = Draw(std::nullopt);
  ASSERT_GT(plain.white, 2000) << "the box is in sight";
  EXPECT_EQ(plain.grey, 0) << "a window without samples has hard edges";
  std::vector<LevelCase> cases;
  for (const RenderLevel& level : engine::kRenderLevels) {
    bool msaa = renderer->GrantedSamples(level.samples) > 0;
    cases.push_back({level, msaa || level.scale < 1});
  }
  // Back up from the bottom and down again: every switch takes effect in its frame.
  for (int pass = 0; pass < 2; ++pass) {
    for (const LevelCase& c : cases) {
      SCOPED_TRACE(std::string(c.level->name) + (pass ? ", second pass" : ""));
      Picture p = Draw(c.level);
      EXPECT_EQ(p.grey > 50, c.smooth) << p.grey << " grey pixels";
      EXPECT_NEAR(p.white, plain.white, plain.white * 0.08);
      EXPECT_NEAR(p.cx, plain.cx, 1.5);
      EXPECT_NEAR(p.cy, plain.cy, 1.5);
      EXPECT_TRUE(p.markExact) << "the overlay keeps the window's pixels";
    }
    std::reverse(cases.begin(), cases.end());
  }
  Picture back = Draw(std::nullopt);
  EXPECT_EQ(back.grey, 0) << "no level: straight into the window again";
}

}  // namespace
