// Start-up of the real program, headless, as a person's run has it: a fresh process
// with a fresh data folder and a trace. The trace reaches its file after every frame,
// so the moment its "scene" line appears is the end of that scene's first frame.
// Reported over the runs, in milliseconds from spawning the process:
//   loading_ms    the loading scene's first frame (median; _max the slowest run)
//   menu_ms       "MainMenu"'s first frame, the loading wait included
//   menu_min_ms, menu_max_ms  the range of menu_ms over the runs
// BM_Startup starts with no art cache, so the art is generated; BM_StartupCached starts
// with the cache a first run wrote, so the art is read from it. Each runs on all cores
// and pinned to one core (one_core:1), where the program sees a single core.
// peak_rss_mb is the process's peak resident memory (median; _max the largest): of the
// start-up runs, and for BM_PeakMemory of a level-40 match played by the hunter bot.
// GAME=path runs another build of the program; BASE=path also runs a second build, each
// of its runs right after one of GAME's, reported as base_*, so that a noisy machine
// weighs on both alike. WINDOW=1 runs it in a window (under xvfb-run, for instance)
// instead of headless.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kLoadingLine = R"("ev":"scene","name":"Loading")";
constexpr const char* kMenuLine = R"("ev":"scene","name":"MainMenu")";

std::string Game() {
  const char* game = std::getenv("GAME");
  return game ? game : TILEFALL_GAME;
}

// The build BASE names, compared run by run with Game(); empty without one.
std::string Base() {
  const char* base = std::getenv("BASE");
  return base ? base : "";
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
  double loadingMs = 0, menuMs = 0, rssMb = 0;
  bool ok = false;
};

constexpr const char* kCacheFile = "data/cache/art-library.bin";

fs::path RunFolder() {
  return fs::temp_directory_path() / ("tilefall-startup-" + std::to_string(getpid()));
}

struct Launch {
  std::string game = Game();
  bool watch = false;      // poll the trace for the two scene lines
  bool keepCache = false;  // start with the cache an earlier run left, and keep the one left
  bool oneCore = false;
};

// Where the cache a run of game left is kept for its next run.
fs::path KeptCache(const std::string& game) {
  return fs::temp_directory_path() / ("tilefall-startup-cache-" + std::to_string(getpid()) + "-" +
                                      std::to_string(std::hash<std::string>{}(game)));
}

// Runs the program as launch says.
Run Spawn(std::vector<std::string> args, const Launch& launch) {
  fs::path dir = RunFolder();
  fs::path kept = KeptCache(launch.game);
  fs::remove_all(dir);
  fs::create_directories((dir / kCacheFile).parent_path());
  if (launch.keepCache && fs::exists(kept)) fs::copy_file(kept, dir / kCacheFile);
  fs::path trace = dir / "trace.jsonl";
  args.insert(args.begin(), {"--data-dir", (dir / "data").string(), "--trace", trace.string()});
  const char* window = std::getenv("WINDOW");
  if (!window || std::string(window) != "1") args.insert(args.begin(), "--headless");
  args.insert(args.begin(), launch.game);
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  auto start = Clock::now();
  pid_t pid = 0;
  int spawned = -1;
  {
    bench::OneCore core(launch.oneCore);
    spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  }
  if (spawned == 0) {
    int status = 0;
    rusage usage{};
    while (launch.watch && run.menuMs == 0 && waitpid(pid, &status, WNOHANG) == 0) {
      std::string text = Read(trace);
      double now = MsSince(start);
      if (run.loadingMs == 0 && text.find(kLoadingLine) != std::string::npos) run.loadingMs = now;
      if (text.find(kMenuLine) != std::string::npos) run.menuMs = now;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (!launch.watch || run.menuMs > 0);
    }
  }
  posix_spawn_file_actions_destroy(&files);
  if (launch.keepCache && fs::exists(dir / kCacheFile)) {
    fs::copy_file(dir / kCacheFile, kept, fs::copy_options::overwrite_existing);
  }
  fs::remove_all(dir);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// One build's runs of a start-up benchmark.
struct Runs {
  std::vector<double> loading, menu, rss;

  void Add(const Run& run) {
    loading.push_back(run.loadingMs);
    menu.push_back(run.menuMs);
    rss.push_back(run.rssMb);
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "loading_ms"] = Median(loading);
    state.counters[prefix + "loading_max_ms"] = Max(loading);
    state.counters[prefix + "menu_ms"] = Median(menu);
    state.counters[prefix + "menu_min_ms"] = Min(menu);
    state.counters[prefix + "menu_max_ms"] = Max(menu);
    state.counters[prefix + "peak_rss_mb"] = Median(rss);
    state.counters[prefix + "peak_rss_max_mb"] = Max(rss);
  }
};

void MeasureStartup(benchmark::State& state, bool cached) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool oneCore = state.range(0) != 0;
  std::vector<std::string> games{Game()};
  if (!Base().empty()) games.push_back(Base());
  std::vector<Runs> runs(games.size());
  for (const std::string& game : games) {
    fs::remove(KeptCache(game));
    if (cached) Spawn({"--seconds", "0.5"}, {game, false, true, oneCore});  // writes the cache
  }
  for (auto _ : state) {
    for (size_t g = 0; g < games.size(); ++g) {
      Run run = Spawn({"--seconds", "0.5"}, {games[g], true, cached, oneCore});
      if (!run.ok) state.SkipWithError("the program failed or never reached the menu");
      runs[g].Add(run);
      if (g == 0) state.SetIterationTime(run.menuMs * 1e-3);
    }
  }
  runs[0].Report(state, "");
  if (runs.size() > 1) runs[1].Report(state, "base_");
  for (const std::string& game : games)
    fs::remove(KeptCache(game));
}

void BM_Startup(benchmark::State& state) {
  MeasureStartup(state, false);
}
BENCHMARK(BM_Startup)
    ->ArgName("one_core")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

void BM_StartupCached(benchmark::State& state) {
  MeasureStartup(state, true);
}
BENCHMARK(BM_StartupCached)
    ->ArgName("one_core")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemory(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double rss = 0;
  for (auto _ : state) {
    Run run = Spawn(
        {"--bot", "hunter", "--level", "40", "--seed", "1", "--matches", "1", "--seconds", "400"},
        {});
    if (!run.ok) state.SkipWithError("the program failed");
    rss = std::max(rss, run.rssMb);
  }
  state.counters["peak_rss_mb"] = rss;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
