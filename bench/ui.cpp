// The UI's CPU cost per frame for a busy screen: a shop-like grid of 48 cells (picture,
// frame, label and button each) over a panel with tabs and a progress bar, about 220
// graphics on a 540x960 headless screen. Measured: a whole engine frame (layout, input,
// drawing into the overlay), turning the overlay into vertices, one raycast, and the
// layout after a window resize.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Member order matters here: members are initialised in the order declared, so the engine exists
// before renderer and ui bind to systems added to it. Both are references, so they stay usable
// only as long as this object's engine does.
struct Shop {
  engine::Engine engine;
  engine::HeadlessRenderer& renderer;
  engine::ui::UiSystem& ui;

  // The comma expression adds Input before UiSystem inside one initialiser. Input's result is
  // dropped, and ui binds to the UiSystem on the right.
  Shop()
      : renderer(engine.AddSystem(std::make_unique<engine::HeadlessRenderer>(engine, 540, 960))),
        ui((engine.AddSystem(std::make_unique<engine::Input>(engine)),
            engine.AddSystem(std::make_unique<engine::ui::UiSystem>(engine)))) {
    auto& canvas = engine.CreateObject("Canvas").AddComponent<engine::ui::Canvas>();
    RectTransform& root = *canvas.GetComponent<RectTransform>();
    RectTransform& panel = Node("Panel", root, {0, 0}, {1000, 1700});
    panel.gameObject().AddComponent<engine::ui::Image>();
    // Steps of 250 put the tabs at x = -375, -125, 125 and 375; at 230 wide they leave gaps of 20.
    for (int t = 0; t < 4; ++t) {
      RectTransform& tab = Node("Tab", panel, {-375.0f + 250 * t, 760}, {230, 110});
      tab.gameObject().AddComponent<engine::ui::Image>();
      tab.gameObject().AddComponent<engine::ui::Button>();
      Label(Node("Name", tab, {0, 0}, {230, 110}), "TAB " + std::to_string(t + 1));
    }
    for (int i = 0; i < 48; ++i) {
      // Four columns by twelve rows: i % 4 picks the column and the integer division i / 4 the
      // row. The last cell, i = 47, has column 3 and row 11, so x = 375 and y = 600 - 1210 = -610.
      float x = -375.0f + 250 * (i % 4), y = 600.0f - 110 * (i / 4);
      RectTransform& cell = Node("Cell", panel, {x, y}, {220, 100});
      cell.gameObject().AddComponent<engine::ui::Image>();
      cell.gameObject().AddComponent<engine::ui::Button>();
      Node("Frame", cell, {0, 0}, {220, 100}).gameObject().AddComponent<engine::ui::Image>();
      Node("Avatar", cell, {-60, 0}, {80, 80}).gameObject().AddComponent<engine::ui::Image>();
      Label(Node("Count", cell, {40, 0}, {120, 80}), "0/3");
    }
    RectTransform& bar = Node("Bar", panel, {0, -760}, {800, 60});
    auto& fill = bar.gameObject().AddComponent<engine::ui::Image>();
    fill.type = engine::ui::ImageType::Filled;
    fill.SetFillAmount(0.6f);
    // One frame runs before any timing, because BM_OverlayVertices and BM_Raycast run none
    // themselves and work on what this one leaves behind.
    engine.RunFrame(1.0 / 60.0);
  }
  RectTransform& Node(const char* name, RectTransform& parent, Vector2 at, Vector2 size) {
    RectTransform& r = engine::ui::CreateUiObject(engine, name, &parent.transform());
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(at);
    return r;
  }
  void Label(RectTransform& r, std::string text) {
    auto& t = r.gameObject().AddComponent<engine::ui::Text>();
    t.text = std::move(text);
    t.fontSize = 36;
  }
};

void BM_UiFrame(benchmark::State& state) {
  Shop shop;
  for (auto _ : state)
    shop.engine.RunFrame(1.0 / 60.0);
  // Read after the loop, so both counts describe the last frame rather than a sum over iterations.
  state.counters["graphics"] = shop.ui.graphicsDrawn();
  state.counters["commands"] = static_cast<double>(shop.renderer.overlay().commandCount());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_OverlayVertices(benchmark::State& state) {
  Shop shop;
  // Kept outside the loop so that its construction and destruction are not timed.
  engine::OverlayGeometry geometry;
  for (auto _ : state) {
    shop.renderer.overlay().Build(geometry,
                                  [&](engine::Font& f) { return shop.renderer.FontTexture(f); });
    benchmark::DoNotOptimize(geometry.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(geometry.vertices.size());
}
BENCHMARK(BM_OverlayVertices)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Shop shop;
  // The point is the middle of the 540x960 screen. DoNotOptimize keeps the otherwise unused result
  // alive.
  for (auto _ : state)
    benchmark::DoNotOptimize(shop.ui.Raycast({270, 480}));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_LayoutAfterResize(benchmark::State& state) {
  Shop shop;
  bool wide = false;
  for (auto _ : state) {
    // Flipping first makes the opening iteration 1080x1080 and the next 540x960, so each pass lays
    // out for a size different from the one before. The Resize call is timed too.
    wide = !wide;
    shop.renderer.Resize(wide ? 1080 : 540, wide ? 1080 : 960);
    shop.ui.LayoutAll();
  }
}
BENCHMARK(BM_LayoutAfterResize)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark builds an engine, so log lines do not mix with the report; this is
  // why main is written out here.
  engine::log::SetStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
