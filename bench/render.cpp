// Renderer CPU time per frame of the largest match picture (the RenderTest scene: 16
// tiles, 11 characters, billboard, scenery, particles, overlay) at 540x960, next to a
// bare loop that only clears and swaps, in a real GL context (llvmpipe here). "Time"
// is wall time per frame; "CPU" is the main thread, where the renderer runs, while
// llvmpipe rasterises on its own threads. Without a display SDL's offscreen driver
// (EGL) serves. The frame benchmark also gives the median and 99th percentile of whole
// frames (engine, draw, swap and finish), and the draw calls and triangles of one frame.
// Run it in a window with `xvfb-run -s "-screen 0 540x960x24" bench_render`.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/headless_renderer.hpp"
#include "scenes/render_test_scene.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

bool OpenWindow() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (!window) return false;
  context = SDL_GL_CreateContext(window);
  if (!context) return false;
  SDL_GL_SetSwapInterval(0);
  return true;
}

// The engine with the scene built and a few frames run, so every glyph, buffer and
// particle burst exists before timing starts.
struct Scene {
  explicit Scene(bool gl) {
    if (gl) {
      auto r = engine::GlRenderer::Create(engine);
      if (!r) return;
      glRenderer = &engine.AddSystem(std::move(r));
      renderer = glRenderer;
    } else {
      renderer = &engine.AddSystem(std::make_unique<engine::HeadlessRenderer>(engine));
    }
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
    SDL_GL_SwapWindow(window);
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
  if (!context) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
  }
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestSceneFrame(benchmark::State& state) {
  if (!context) return state.SkipWithError("no GL context");
  Scene scene(true);
  if (!scene.glRenderer) return state.SkipWithError("no GL renderer");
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
BENCHMARK(BM_LargestSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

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
  if (!OpenWindow()) std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
