// Cost of one engine frame with many components that do nothing, so the frame
// loop's own overhead is visible.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"

namespace {

struct Idle : engine::Component {
  void Update() override {}
  void FixedUpdate() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  engine::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    engine.CreateObject("idle").AddComponent<Idle>();
  engine.RunFrame(1.0 / 60.0);
  for (auto _ : state)
    engine.RunFrame(1.0 / 60.0);
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Ticker : engine::Component {
  void Ping() {}

 protected:
  bool CallMethod(std::string_view n) override { return CallNamed(this, n, kMethods); }

 private:
  static constexpr engine::NamedMethod<Ticker> kMethods[] = {{"Ping", &Ticker::Ping}};
};

// A busy match has a few dozen pending delayed calls and routines.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  engine::Engine engine;
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 1000; ++i)
    tickers.push_back(&engine.CreateObject("t").AddComponent<Ticker>());
  for (int i = 0; i < state.range(0); ++i)
    tickers[i]->InvokeRepeating("Ping", 0.1 * i, 0.5);
  for (auto _ : state)
    engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
