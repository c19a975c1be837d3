// One stored-setting write to a real file, as the game makes it: SetInt, SetFloat and
// SetString, each committed before it returns, for both sync modes. Per-write times are
// kept so the counters show the median and the 99th percentile in microseconds; the
// write-ahead log is checkpointed (untimed) every kBatch writes, as scene loads do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.hpp"

#include "bench_support.hpp"

namespace {

using engine::PlayerPrefs;

constexpr int kBatch = 200;
constexpr std::array<const char*, 8> kKeys = {"Level",
                                              "TotalCash",
                                              "PlayerID",
                                              "CurrentRewardIndex",
                                              "ProcessRewardValue",
                                              "TotalLevelComplete",
                                              "DateTimeStart",
                                              "TypePlayer1"};

using bench::Percentile;
using bench::TempFolder;

enum class Write { Int, Float, String };

bool DoWrite(PlayerPrefs& prefs, Write kind, const char* key, int i) {
  switch (kind) {
    case Write::Int:
      return prefs.SetInt(key, i);
    case Write::Float:
      return prefs.SetFloat(key, static_cast<float>(i) * 0.25f);
    case Write::String:
      return prefs.SetString(key, "-8584035796854775808:" + std::to_string(i));
  }
  return false;
}

template <Write kKind>
void PrefsWrite(benchmark::State& state) {
  PlayerPrefs::Sync sync = state.range(0) ? PlayerPrefs::Sync::Full : PlayerPrefs::Sync::Normal;
  TempFolder folder;
  auto prefs = PlayerPrefs::Open(PlayerPrefs::FileIn(folder.path()), sync);
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  int i = 0;
  for (auto _ : state) {
    const char* key = kKeys[static_cast<size_t>(i) % kKeys.size()];
    auto start = std::chrono::steady_clock::now();
    bool ok = DoWrite(*prefs, kKind, key, i);
    auto end = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("write failed");
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (++i % kBatch == 0) {
      state.PauseTiming();
      prefs->Checkpoint();
      state.ResumeTiming();
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.SetLabel(sync == PlayerPrefs::Sync::Full ? "synchronous=FULL" : "synchronous=NORMAL");
}

// What a scene load pays: a passive checkpoint after a match's worth of writes.
void PrefsCheckpoint(benchmark::State& state) {
  PlayerPrefs::Sync sync = state.range(0) ? PlayerPrefs::Sync::Full : PlayerPrefs::Sync::Normal;
  TempFolder folder;
  auto prefs = PlayerPrefs::Open(PlayerPrefs::FileIn(folder.path()), sync);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int w = 0; w < 50; ++w)
      prefs->SetInt(kKeys[static_cast<size_t>(w) % kKeys.size()], ++i);
    state.ResumeTiming();
    if (!prefs->Checkpoint()) state.SkipWithError("checkpoint failed");
  }
  state.SetLabel(sync == PlayerPrefs::Sync::Full ? "synchronous=FULL" : "synchronous=NORMAL");
}

// What a frame with a scene load pays for the settings: the call the load makes after
// a match's worth of writes, synchronous (Checkpoint) or handed to the store's thread
// (CheckpointInBackground), and the writes of the next match, which may meet a
// checkpoint still running. max_us is the longest single call of each.
void PrefsSceneLoad(benchmark::State& state) {
  const bool background = state.range(0) == 1;
  TempFolder folder;
  auto prefs = PlayerPrefs::Open(PlayerPrefs::FileIn(folder.path()));
  std::vector<double> loads, writes;
  int i = 0;
  for (auto _ : state) {
    for (int w = 0; w < 50; ++w) {
      auto start = std::chrono::steady_clock::now();
      prefs->SetInt(kKeys[static_cast<size_t>(w) % kKeys.size()], ++i);
      writes.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
    auto start = std::chrono::steady_clock::now();
    if (background) {
      prefs->CheckpointInBackground();
    } else if (!prefs->Checkpoint()) {
      state.SkipWithError("checkpoint failed");
    }
    loads.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(loads.begin(), loads.end());
  std::sort(writes.begin(), writes.end());
  state.counters["load_p50_us"] = Percentile(loads, 0.5);
  state.counters["load_max_us"] = loads.empty() ? 0 : loads.back();
  state.counters["write_p99_us"] = Percentile(writes, 0.99);
  state.counters["write_max_us"] = writes.empty() ? 0 : writes.back();
  state.SetLabel(background ? "CheckpointInBackground" : "Checkpoint");
}

BENCHMARK(PrefsWrite<Write::Int>)
    ->Name("PrefsSetInt")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsWrite<Write::Float>)
    ->Name("PrefsSetFloat")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsWrite<Write::String>)
    ->Name("PrefsSetString")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsCheckpoint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrefsSceneLoad)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
