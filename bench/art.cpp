// Start-up cost of the generated art: the whole library, and each part on its own. Every
// benchmark runs twice: on a pool of the default workers, and pinned to one core with a
// single worker (one_core:1), which is what a one-core machine pays. Counters:
//   cpu_ms       the process's CPU time per run, every thread's
//   cpu_each_ms  cpu_ms shared out over the part's items (pictures, skins, sounds, ...)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

#include "art/library.hpp"
#include "art/worker_pool.hpp"
#include "bench_support.hpp"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs make (which returns how many items it made) on a worker pool, as the game does.
void Measure(benchmark::State& state, const std::function<size_t()>& make) {
  const bool oneCore = state.range(0) != 0;
  bench::OneCore core(oneCore);
  art::WorkerPool pool(oneCore ? 1 : art::WorkerPool::DefaultThreads());
  double cpu = 0;
  size_t items = 1;
  for (auto _ : state) {
    double start = CpuMs();
    pool.RunAll({[&] { items = std::max<size_t>(make(), 1); }});
    cpu += CpuMs() - start;
  }
  const double runs =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["cpu_ms"] = cpu / runs;
  state.counters["cpu_each_ms"] = cpu / runs / static_cast<double>(items);
}

template <class Make>
std::function<size_t()> Counted(Make make) {
  return [make] {
    auto made = make();
    benchmark::DoNotOptimize(made);
    return made.size();
  };
}

#define ART_BENCHMARK(name, make)           \
  void BM_##name(benchmark::State& state) { \
    Measure(state, make);                   \
  }                                         \
  BENCHMARK(BM_##name)                      \
      ->ArgName("one_core")                 \
      ->Arg(0)                              \
      ->Arg(1)                              \
      ->UseRealTime()                       \
      ->Unit(benchmark::kMillisecond)

ART_BENCHMARK(GenerateLibrary, [] {
  art::Library lib = art::GenerateLibrary();
  benchmark::DoNotOptimize(lib);
  return size_t{1};
});
ART_BENCHMARK(Pictures, Counted(art::GeneratePictures));
ART_BENCHMARK(Countdown, Counted(art::GenerateCountdown));
ART_BENCHMARK(PlatformMaterials, Counted(art::GeneratePlatformMaterials));
ART_BENCHMARK(Sceneries, Counted(art::GenerateSceneries));
ART_BENCHMARK(SkinsWithIcons, Counted(art::GenerateSkins));
ART_BENCHMARK(CharacterMeshes, [] {
  std::vector<art::Skin> skins = art::SkinTable();
  for (const art::Skin& s : skins)
    benchmark::DoNotOptimize(art::CharacterMesh(s));
  return skins.size();
});
ART_BENCHMARK(UiSprites, [] {
  art::UiSprites ui = art::GenerateUiSprites();
  benchmark::DoNotOptimize(ui);
  return ui.emoji.size() + ui.icons.size() + 8;
});
ART_BENCHMARK(PraiseWords, Counted(art::GeneratePraiseWords));
ART_BENCHMARK(Effects, Counted(art::GenerateEffects));
ART_BENCHMARK(Music, Counted(art::GenerateMusic));

}  // namespace

BENCHMARK_MAIN();
