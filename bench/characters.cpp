// A whole headless match of the largest level (ten opponents, mostly on the 4x4
// floor) played by the hunter bot, from the tap to the end panel. Reported:
//   sim_per_wall  simulated seconds per wall-clock second
//   frame_us      wall time of a 1/60 s frame, on average
//   game_us       of that, the game's own code: every FixedUpdate, Update and
//                 LateUpdate, delayed calls and routines (the frame minus all systems)
//   anim_us       the animation system: state machines, behaviours and poses
//   physics_us    the physics steps, their trigger events included (the handlers
//                 those events call count here too)
//   other_us      tweens, input, the bot, UI, headless rendering and audio
//   p50_us, p99_us, max_us  percentiles of the single frames' wall time, over every
//                 frame of every match
//   physics_p50_us, physics_p99_us  the same for the physics part of a frame
// Start-up (the generated art, the loading scene, the art made once the menu is up) is
// not timed. Each match has its own
// seed (1, 2, ...); MATCHES=N plays N of them instead of 5, which evens out how much
// tumbling the seeds happen to bring when two builds are compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bots/bot.hpp"
#include "engine/anim/animator_system.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/headless_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/flow/tap_buttons.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/scenes.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargestLevel = 40;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kGiveUp = 600;  // game seconds

// A system whose every hook adds its wall time to one bucket.
template <class S>
class Timed : public S {
 public:
  template <class... A>
  explicit Timed(double* bucket, A&&... args) : S(std::forward<A>(args)...), bucket_(bucket) {}
  void ProcessInput() override {
    Time([&] { S::ProcessInput(); });
  }
  void FixedStep(float dt) override {
    Time([&] { S::FixedStep(dt); });
  }
  void UpdateTweens(float dt, float u) override {
    Time([&] { S::UpdateTweens(dt, u); });
  }
  void Animate(float dt) override {
    Time([&] { S::Animate(dt); });
  }
  void Render() override {
    Time([&] { S::Render(); });
  }

 private:
  template <class F>
  void Time(F&& f) {
    auto t0 = Clock::now();
    f();
    *bucket_ += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  double* bucket_;
};

struct Buckets {
  double anim = 0, physics = 0, other = 0;
};

// The game's systems in the order the runner installs them, each timed.
void Install(engine::Engine& e, Buckets& b) {
  e.AddSystem(std::make_unique<Timed<engine::tween::TweenSystem>>(&b.other, e));
  e.AddSystem(std::make_unique<Timed<engine::AnimatorSystem>>(&b.anim));
  e.AddSystem(std::make_unique<Timed<engine::Input>>(&b.other, e));
  e.AddSystem(std::make_unique<Timed<engine::PhysicsWorld>>(&b.physics));
  e.AddSystem(std::make_unique<Timed<engine::HeadlessRenderer>>(&b.other, e, 540, 960));
  e.AddSystem(std::make_unique<Timed<engine::Audio>>(&b.other, e, false));
  e.AddSystem(std::make_unique<Timed<engine::ui::UiSystem>>(&b.other, e));
  e.AddSystem(std::make_unique<Timed<bots::HunterBot>>(&b.other, e));
}

// The value below which a share q of the samples lie (nearest rank).
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

bool MatchOver() {
  game::GamePlayController* c = game::GamePlayController::instance;
  auto shown = [](engine::GameObject* p) { return p && p->activeInHierarchy(); };
  return c && (shown(c->LevelComplete) || shown(c->LevelFailed));
}

void BM_LargestMatchWithTheHunter(benchmark::State& state) {
  engine::log::SetStderr(false);
  double simulated = 0, wall = 0, frames = 0;
  Buckets total;
  std::vector<double> frameUs, physicsUs;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    {
      engine::Engine e(seed++);
      engine::Clock::Install(&e.clock());
      game::ManagerData::Level(kLargestLevel);
      Buckets b;
      Install(e, b);
      scenes::RegisterScenes(e);
      e.LoadSceneNow(scenes::FirstSceneName());
      // Up to the tap: the loading scene, the menu, the button pressed as a bot's tap.
      while (!(game::ButtonTapToPlay::instance &&
               game::ButtonTapToPlay::instance->gameObject().activeInHierarchy()) &&
             e.time().time < kGiveUp)
        e.RunFrame(kFrame);
      // The art the menu made room for (music, portraits, praise words) is start-up too.
      scenes::GameAssets::Get(e).WaitForLateArt();
      if (auto* button = game::ButtonTapToPlay::instance->GetComponent<engine::ui::Button>())
        button->Press();
      b = {};
      double start = e.time().time;
      state.ResumeTiming();
      auto t0 = Clock::now();
      int n = 0;
      while (!MatchOver() && e.time().time - start < kGiveUp) {
        double physicsBefore = b.physics;
        auto f0 = Clock::now();
        e.RunFrame(kFrame);
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - f0).count());
        physicsUs.push_back((b.physics - physicsBefore) * 1e6);
        ++n;
      }
      double w = std::chrono::duration<double>(Clock::now() - t0).count();
      state.PauseTiming();
      simulated += e.time().time - start;
      wall += w;
      frames += n;
      total.anim += b.anim;
      total.physics += b.physics;
      total.other += b.other;
      engine::Clock::Install(nullptr);
    }
    engine::PlayerPrefs::SetInstance(nullptr);
    state.ResumeTiming();
  }
  double perFrame = frames > 0 ? 1e6 / frames : 0;
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
  state.counters["match_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["frame_us"] = wall * perFrame;
  state.counters["game_us"] = (wall - total.anim - total.physics - total.other) * perFrame;
  state.counters["anim_us"] = total.anim * perFrame;
  state.counters["physics_us"] = total.physics * perFrame;
  state.counters["other_us"] = total.other * perFrame;
  state.counters["p50_us"] = Percentile(frameUs, 0.5);
  state.counters["p99_us"] = Percentile(frameUs, 0.99);
  state.counters["max_us"] = Percentile(frameUs, 1);
  state.counters["physics_p50_us"] = Percentile(physicsUs, 0.5);
  state.counters["physics_p99_us"] = Percentile(physicsUs, 0.99);
}
int Matches() {
  const char* text = std::getenv("MATCHES");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 5;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_LargestMatchWithTheHunter", BM_LargestMatchWithTheHunter)
      ->Iterations(Matches())
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
