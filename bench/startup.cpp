// Start-up of the real program, headless, as a person's run has it: a fresh process
// with a fresh data folder and a trace. The trace reaches its file after every frame,
// so the moment its "scene" line appears is the end of that scene's first frame.
// Reported over the runs, in milliseconds from spawning the process:
//   loading_ms    the loading scene's first frame (median; _max the slowest run)
//   menu_ms       "MainMenu"'s first frame, the loading wait included
// BM_Startup starts with no art cache, so the art is generated; BM_StartupCached starts
// with the cache a first run wrote, so the art is read from it.
// and peak_rss_mb, the process's peak resident memory: of the start-up runs, and for
// BM_PeakMemory of a level-40 match played by the hunter bot.
// GAME=path runs another build of the program; WINDOW=1 runs it in a window (under
// xvfb-run, for instance) instead of headless.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

fs::path KeptCache() {
  return fs::temp_directory_path() / ("tilefall-startup-cache-" + std::to_string(getpid()));
}

// Runs the program; with watch, polls its trace for the two scene lines meanwhile. With
// keepCache the art cache it starts with is the one kept from an earlier run, and the one
// it leaves is kept.
Run Spawn(std::vector<std::string> args, bool watch, bool keepCache = false) {
  fs::path dir = RunFolder();
  fs::remove_all(dir);
  fs::create_directories((dir / kCacheFile).parent_path());
  if (keepCache && fs::exists(KeptCache())) fs::copy_file(KeptCache(), dir / kCacheFile);
  fs::path trace = dir / "trace.jsonl";
  args.insert(args.begin(), {"--data-dir", (dir / "data").string(), "--trace", trace.string()});
  const char* window = std::getenv("WINDOW");
  if (!window || std::string(window) != "1") args.insert(args.begin(), "--headless");
  args.insert(args.begin(), Game());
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
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    while (watch && run.menuMs == 0 && waitpid(pid, &status, WNOHANG) == 0) {
      std::string text = Read(trace);
      double now = MsSince(start);
      if (run.loadingMs == 0 && text.find(kLoadingLine) != std::string::npos) run.loadingMs = now;
      if (text.find(kMenuLine) != std::string::npos) run.menuMs = now;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (!watch || run.menuMs > 0);
    }
  }
  posix_spawn_file_actions_destroy(&files);
  if (keepCache && fs::exists(dir / kCacheFile)) {
    fs::copy_file(dir / kCacheFile, KeptCache(), fs::copy_options::overwrite_existing);
  }
  fs::remove_all(dir);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void MeasureStartup(benchmark::State& state, bool cached) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<double> loading, menu;
  double rss = 0;
  if (cached) {
    fs::remove(KeptCache());
    Spawn({"--seconds", "0.5"}, false, true);  // writes the cache
  }
  for (auto _ : state) {
    Run run = Spawn({"--seconds", "0.5"}, true, cached);
    if (!run.ok) state.SkipWithError("the program failed or never reached the menu");
    loading.push_back(run.loadingMs);
    menu.push_back(run.menuMs);
    rss = std::max(rss, run.rssMb);
    state.SetIterationTime(run.menuMs * 1e-3);
  }
  state.counters["loading_ms"] = Median(loading);
  state.counters["loading_max_ms"] = Max(loading);
  state.counters["menu_ms"] = Median(menu);
  state.counters["menu_max_ms"] = Max(menu);
  state.counters["peak_rss_mb"] = rss;
  if (cached) fs::remove(KeptCache());
}

void BM_Startup(benchmark::State& state) {
  MeasureStartup(state, false);
}
BENCHMARK(BM_Startup)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_StartupCached(benchmark::State& state) {
  MeasureStartup(state, true);
}
BENCHMARK(BM_StartupCached)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_PeakMemory(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double rss = 0;
  for (auto _ : state) {
    Run run = Spawn(
        {"--bot", "hunter", "--level", "40", "--seed", "1", "--matches", "1", "--seconds", "400"},
        false);
    if (!run.ok) state.SkipWithError("the program failed");
    rss = std::max(rss, run.rssMb);
  }
  state.counters["peak_rss_mb"] = rss;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
