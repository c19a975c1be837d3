#pragma once
// The tween service: owns every tween and plays them once a frame, after delayed calls
// and routines. Game code reaches it with engine.GetSystem<tween::TweenSystem>() or
// through the helpers of "engine/tween/tweens.hpp".
//
// Timing is read from the engine's clock, not summed from frame gaps: a tween counts
// from the moment it was started, and a tween started by a delayed call, a routine or
// another tween's completion counts from that item's due moment. So a 1 s tween
// started between frames ends on the 60th frame, and chains do not drift.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/system.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {
class Engine;
}

namespace engine::tween {

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The engine's tween system; null, with a log line, when none was installed.
  static TweenSystem* Of(Engine& engine);

  // Starts a tween of a value of owner (and of guard, a component of it, when given).
  // It ends silently when owner or guard dies. Without an owner it ends with the scene.
  template <Tweenable V>
  Tween Start(GameObject* owner, Component* guard, Getter<V> get, Setter<V> set, V to,
              float duration) {
    auto core = std::make_unique<ValueTween<V>>(std::move(get), std::move(set), to);
    return Adopt(std::move(core), owner, guard, duration);
  }

  // Stops every tween of object; with complete, each writes its final value and runs
  // its completion first. Tweens started by those completions keep playing.
  // Returns how many were stopped.
  int KillAll(const GameObject& object, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const GameObject& object) const;
  // Tweens still playing.
  size_t playingCount() const;

  // What Tween::Kill does.
  void Kill(TweenCore& tween, bool complete);

  void UpdateTweens(float dt, float unscaledDt) override;
  void OnSceneUnloaded() override;

 private:
  Tween Adopt(std::unique_ptr<TweenCore> core, GameObject* owner, Component* guard, float duration);
  void Step(TweenCore& tween);
  void Finish(TweenCore& tween, std::optional<double> overshoot);
  float Progress(const TweenCore& tween, double active) const;
  double Elapsed(const TweenCore& tween) const;
  double Lag() const;
  void Sweep();

  Engine& engine_;
  SlotTable slots_;
  std::vector<std::unique_ptr<TweenCore>> tweens_;
  // While a completion callback runs: how far past its due moment the frame is.
  std::optional<double> completionLag_;
};

}  // namespace engine::tween
