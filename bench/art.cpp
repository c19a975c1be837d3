// Start-up cost of the generated art: the whole library, and each part on its own.
#include <benchmark/benchmark.h>

#include "art/library.hpp"

namespace {

// Times each generator by calling it afresh in every iteration and handing the result to
// DoNotOptimize, so the compiler cannot drop the call as unused. The result is a temporary
// destroyed within the iteration, so freeing it is timed too. The benchmarks share no state and
// can run alone or in any order.
void BM_GenerateLibrary(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateLibrary());
}
// Wall-clock time sets the iteration count here; the default, the main thread's CPU time, would
// miss work done on other threads.
BENCHMARK(BM_GenerateLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pictures(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GeneratePictures());
}
// Without UseRealTime this goes by CPU time, so the parts need not add up to the library's figure.
BENCHMARK(BM_Pictures)->Unit(benchmark::kMillisecond);

void BM_Countdown(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateCountdown());
}
BENCHMARK(BM_Countdown)->Unit(benchmark::kMillisecond);

void BM_PlatformMaterials(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GeneratePlatformMaterials());
}
BENCHMARK(BM_PlatformMaterials)->Unit(benchmark::kMillisecond);

void BM_Sceneries(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateSceneries());
}
BENCHMARK(BM_Sceneries)->Unit(benchmark::kMillisecond);

void BM_SkinsWithIcons(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateSkins());
}
BENCHMARK(BM_SkinsWithIcons)->Unit(benchmark::kMillisecond);

void BM_CharacterMeshes(benchmark::State& state) {
  // Built before the loop, so the table's own cost stays out of the timing.
  std::vector<art::Skin> skins = art::SkinTable();
  for (auto _ : state) {
    // One iteration covers the whole table, so the time grows with the number of skins.
    for (const art::Skin& s : skins)
      benchmark::DoNotOptimize(art::CharacterMeshes(s));
  }
}
BENCHMARK(BM_CharacterMeshes)->Unit(benchmark::kMillisecond);

void BM_UiSprites(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateUiSprites());
}
BENCHMARK(BM_UiSprites)->Unit(benchmark::kMillisecond);

void BM_Effects(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateEffects());
}
BENCHMARK(BM_Effects)->Unit(benchmark::kMillisecond);

void BM_Music(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(art::GenerateMusic());
}
BENCHMARK(BM_Music)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
