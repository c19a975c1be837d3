// Renderer CPU time per frame of the largest match picture (the RenderTest scene: the
// match scene's arena with its 16-tile floor, billboard and scenery, 11 characters,
// particles, the match's HUD through the UI) at 540x960, next to a
// bare loop that only clears and swaps, in a real GL context (llvmpipe here). "Time"
// is wall time per frame; "CPU" is the main thread, where the renderer runs, while
// llvmpipe rasterises on its own threads. Without a display SDL's offscreen driver
// (EGL) serves. The frame benchmark also gives the median and 99th percentile of whole
// frames (engine, draw, swap and finish), and the draw calls and triangles of one frame,
// at each render level the window can choose (the argument: 0 for 4x MSAA, the most
// costly, down to the 50% scale).
// Run it in a window with `xvfb-run -s "-screen 0 540x960x24" bench_render`.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/runtime/install_systems.hpp"
#include "engine/window/window.hpp"
#include "scenes/render_test_scene.hpp"

namespace {

// The game's window (540x960), without samples of its own as the game opens it: the
// render level gives the smooth edges.
std::unique_ptr<engine::Window> window;

// The engine with the scene built and a few frames run, so every glyph, buffer and
// particle burst exists before timing starts.
struct Scene {
  // The systems the scene's parts use, as a run adds them: the renderer, the UI that
  // draws the HUD, tweens, and the physics the arena's tiles and volumes join.
  explicit Scene(bool gl) {
    using engine::SystemOptions;
    engine::InstallSystems(engine, {.headless = !gl,
                                    .systems = SystemOptions::kRenderer | SystemOptions::kUi |
                                               SystemOptions::kTweens | SystemOptions::kPhysics});
    glRenderer = engine.GetSystem<engine::GlRenderer>();
    renderer = engine::Renderer::Of(engine);
    if (gl && !glRenderer) return;
    engine.scenes().Register(scenes::kRenderTestScene, scenes::BuildRenderTestScene);
    engine.LoadSceneNow(scenes::kRenderTestScene);
    for (int i = 0; i < 30; ++i)
      Frame();
  }
  // Returns the seconds spent before the driver's flush: the engine frame, the draw list
  // and every GL call as the renderer issues it.
  double Frame() {
    auto start = std::chrono::steady_clock::now();
    engine.RunFrame(1.0 / 60.0);
    if (!glRenderer) return 0;
    glRenderer->Present();
    double submit = Seconds(start);
    window->Swap();
    glFinish();
    return submit;
  }
  static double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }
  engine::Engine engine{7};
  engine::Renderer* renderer = nullptr;
  engine::GlRenderer* glRenderer = nullptr;
};

void BM_ClearAndSwap(benchmark::State& state) {
  if (!window) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->Swap();
    glFinish();
  }
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestSceneFrame(benchmark::State& state) {
  if (!window) return state.SkipWithError("no GL context");
  Scene scene(true);
  if (!scene.glRenderer) return state.SkipWithError("no GL renderer");
  const engine::RenderLevel& level = engine::kRenderLevels[static_cast<size_t>(state.range(0))];
  scene.glRenderer->SetRenderLevel(level);
  state.SetLabel(std::string(level.name));
  for (int i = 0; i < 10; ++i)
    scene.Frame();
  double submit = 0;
  std::vector<double> frames;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    submit += scene.Frame();
    frames.push_back(Scene::Seconds(start));
  }
  std::sort(frames.begin(), frames.end());
  auto percentile = [&](double p) {
    return frames[static_cast<size_t>(p * static_cast<double>(frames.size() - 1))] * 1000;
  };
  const engine::FrameStats& s = scene.renderer->stats();
  state.counters["submit_ms"] = submit * 1000 / static_cast<double>(state.iterations());
  state.counters["frame_median_ms"] = percentile(0.5);
  state.counters["frame_p99_ms"] = percentile(0.99);
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.meshInstances;
  state.counters["batches"] = s.meshBatches;
  state.counters["particles"] = s.particles;
  state.counters["triangles"] = s.triangles;
}
BENCHMARK(BM_LargestSceneFrame)
    ->DenseRange(0, static_cast<int>(engine::kRenderLevels.size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The CPU side alone: culling, sorting and batching the scene into a draw list.
void BM_LargestSceneDrawList(benchmark::State& state) {
  Scene scene(false);
  engine::Camera* camera = engine::Camera::Main(scene.engine);
  if (!camera) return state.SkipWithError("no camera");
  engine::DrawList list;
  for (auto _ : state) {
    engine::BuildDrawList(*scene.renderer, *camera, list);
    benchmark::DoNotOptimize(list.meshInstances.data());
  }
  state.counters["instances"] = static_cast<double>(list.meshInstances.size());
}
BENCHMARK(BM_LargestSceneDrawList)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene: what tests and bots pay per frame.
void BM_LargestSceneHeadlessFrame(benchmark::State& state) {
  Scene scene(false);
  for (auto _ : state)
    scene.Frame();
}
BENCHMARK(BM_LargestSceneHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetStderr(false);
  window = engine::Window::Open({.samples = 0});
  if (window) {
    SDL_GL_SetSwapInterval(0);
  } else {
    std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.reset();
  return 0;
}
