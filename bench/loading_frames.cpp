// The start-up's frames in a real window (run under xvfb-run): every frame from the
// session's start to "MainMenu"'s first frame, run and paced as the windowed runner does
// (frame by the wall-clock gap, present, swap, wait for the pace) and timed from the
// frame's start to its swap. Reported in milliseconds (medians over runs):
//   longest_loading_ms  the longest frame while the loading scene shows
//   menu_frame_ms       the frame that builds "MainMenu", with what is left of the upload
//   menu_ms             from the session's start to the end of that frame
// BM_WindowStartup starts without an art cache; BM_WindowStartupCached with the one a
// first run wrote. Without a display the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/session.hpp"
#include "bench_support.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/window/frame_pacer.hpp"
#include "engine/window/window.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Frames {
  double longestLoading = 0, menuFrame = 0, menu = 0;
};

// One start-up in the window, with the data folder (and its art cache) in dir.
Frames StartUp(engine::Window& window, const std::filesystem::path& dir) {
  app::RunOptions options;
  options.dataDir = dir;
  options.seed = 1;
  options.pacedFrames = true;  // as the windowed runner's
  Frames frames;
  auto start = Clock::now();
  std::unique_ptr<app::Session> session = app::Session::Start(options);
  if (!session) return frames;
  engine::Engine& e = session->engine();
  auto* renderer = e.GetSystem<engine::GlRenderer>();
  engine::FramePacer pacer;
  for (int i = 0; i < 600 && e.scenes().activeSceneName() != "MainMenu"; ++i) {
    auto before = Clock::now();
    e.RunFrame(pacer.NextGap());
    session->AfterFrame();
    if (renderer) renderer->Present();
    window.Swap();
    auto after = Clock::now();
    pacer.Apply(e.time());
    pacer.Wait();
    if (e.scenes().activeSceneName() == "MainMenu") {
      frames.menuFrame = MsBetween(before, after);
      frames.menu = MsBetween(start, after);
    } else {
      frames.longestLoading = std::max(frames.longestLoading, MsBetween(before, after));
    }
  }
  session->Stop();
  return frames;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return bench::Percentile(v, 0.5);
}

void MeasureWindowStartup(benchmark::State& state, bool cached) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  std::unique_ptr<engine::Window> window =
      engine::Window::Open({.title = "tilefall bench", .samples = 0});
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  std::vector<double> longest, menuFrame, menu;
  bench::TempFolder cacheRun;  // keeps the cache of the first run for the cached runs
  if (cached) StartUp(*window, cacheRun.path());
  for (auto _ : state) {
    bench::TempFolder fresh;
    const std::filesystem::path& dir = cached ? cacheRun.path() : fresh.path();
    Frames f = StartUp(*window, dir);
    if (f.menu == 0) state.SkipWithError("the menu never came");
    longest.push_back(f.longestLoading);
    menuFrame.push_back(f.menuFrame);
    menu.push_back(f.menu);
    state.SetIterationTime(f.menu * 1e-3);
  }
  state.counters["longest_loading_ms"] = Median(longest);
  state.counters["menu_frame_ms"] = Median(menuFrame);
  state.counters["menu_ms"] = Median(menu);
}

void BM_WindowStartup(benchmark::State& state) {
  MeasureWindowStartup(state, false);
}
BENCHMARK(BM_WindowStartup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WindowStartupCached(benchmark::State& state) {
  MeasureWindowStartup(state, true);
}
BENCHMARK(BM_WindowStartupCached)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
