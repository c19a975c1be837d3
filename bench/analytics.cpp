// One analytics call on the frame as the game makes it ("level_start", with its stored
// settings read, the internet status and the play time), through the local provider
// into a real file: per-call times give p50 / p99 in microseconds. And the writer's
// throughput: events appended and committed per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/records/event_log.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/state/manager_data.hpp"
#include "platform/analytics.hpp"

#include "bench_support.hpp"

namespace {

using bench::Percentile;
using bench::TempFolder;

template <class Call>
void TimedCalls(benchmark::State& state, Call call) {
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    call();
    auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
}

// The controller's call, with stored settings on disk as a run has them.
void AnalyticsLevelStart(benchmark::State& state) {
  TempFolder folder;
  auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(folder.path()));
  engine::PlayerPrefs::SetInstance(prefs.get());
  auto provider = platform::LocalAnalytics::OpenIn(folder.path());
  platform::Analytics::SetProvider(provider.get());
  {
    engine::Engine engine;
    auto& analytics =
        engine.CreateObject("AnalyticsController").AddComponent<game::AnalyticsController>();
    analytics.InitAnalytic();
    TimedCalls(state, [&] { analytics.LevelStart(); });
  }
  platform::Analytics::SetProvider(nullptr);
  provider.reset();
  engine::PlayerPrefs::SetInstance(nullptr);
}

// What the call reads from the stored settings, alone: where its time goes.
void AnalyticsLevelStartReads(benchmark::State& state) {
  TempFolder folder;
  auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(folder.path()));
  engine::PlayerPrefs::SetInstance(prefs.get());
  TimedCalls(state, [] {
    benchmark::DoNotOptimize(game::ManagerData::Day() + game::ManagerData::Session() +
                             game::ManagerData::Level());
    benchmark::DoNotOptimize(game::ManagerData::DateTimeFirstSession());
  });
  engine::PlayerPrefs::SetInstance(nullptr);
}

// The provider alone: a "skin_used" event with one parameter.
void AnalyticsProviderCall(benchmark::State& state) {
  TempFolder folder;
  auto provider = platform::LocalAnalytics::OpenIn(folder.path());
  TimedCalls(state, [&] { provider->LogEvent("skin_used", {{"skin_id", std::string("Rare_1")}}); });
}

// Batches of appends, each waited for until committed.
void EventLogThroughput(benchmark::State& state) {
  TempFolder folder;
  auto log = engine::records::EventLog::Open(folder.path() / "events.db");
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      log->Append({i,
                   "level_end",
                   {{"day", std::string("0")},
                    {"session", std::string("3")},
                    {"internet_status", std::string("true")},
                    {"playtime", std::string("00:12:03.2500000")},
                    {"level_name", std::string("Level 4")},
                    {"result", std::string("true")}}});
    }
    log->Flush();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}

BENCHMARK(AnalyticsLevelStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnalyticsLevelStartReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnalyticsProviderCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(EventLogThroughput)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
