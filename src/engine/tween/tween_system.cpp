/*
 * Plays tweens against the engine's clock. Adopt stamps a new tween with its birth on both the
 * scaled and unscaled clocks; each frame Step compares the time since then with delay and
 * duration, and waits, writes an eased value or hands over to Finish. An ended tween only changes
 * state at first and stays in the list until Sweep runs after the pass, so completion callbacks
 * can start or kill tweens while a loop is walking it.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine::tween {
namespace {
// Frame times are sums of 1/60; an end this close counts as reached.
constexpr double kTolerance = 1e-6;
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Of(Engine& engine) {
  auto* system = engine.GetSystem<TweenSystem>();
  if (!system) Log("tween: no tween system installed; the tween is not started");
  return system;
}

Tween TweenSystem::Adopt(std::unique_ptr<TweenCore> core, GameObject* owner, Component* guard,
                         float duration) {
  if (!std::isfinite(duration) || duration < 0) {
    Log("tween: bad duration ", duration, "; it ends at the next frame instead");
    duration = 0;
  }
  core->system = this;
  core->duration = duration;
  if (owner) {
    core->hasOwner = true;
    core->owner = owner->ref();
  }
  if (guard) {
    core->hasGuard = true;
    core->guard = guard->ref();
  }
  // Birth is dated back by the lag: a tween started 0.01 s after its due moment has already played
  // 0.01 s.
  const double lag = Lag();
  core->bornScaled = engine_.frameTime() - lag;
  core->bornUnscaled = engine_.time().unscaledTime - lag;
  core->slot = slots_.Acquire(core.get());
  Ref<TweenCore> ref(core.get(), &slots_, core->slot);
  tweens_.push_back(std::move(core));
  return Tween(ref);
}

double TweenSystem::Lag() const {
  // Within a completion callback the finished tween's overshoot takes the place of the scheduler's
  // lag.
  if (completionLag_) return *completionLag_;
  // Inside a due delayed call, a routine or a fixed step, time counts from that moment.
  return std::max(0.0, engine_.frameTime() - engine_.scheduler().Now());
}

double TweenSystem::Elapsed(const TweenCore& tween) const {
  const Time& time = engine_.time();
  return tween.unscaled ? time.unscaledTime - tween.bornUnscaled
                        : engine_.frameTime() - tween.bornScaled;
}

void TweenSystem::UpdateTweens(float /*dt*/, float /*unscaledDt*/) {
  // Tweens started by completions during this pass play from the next frame on.
  const size_t n = tweens_.size();
  // Goes by index because a callback may add a tween and make the vector reallocate; the tween
  // itself stays put on the heap.
  for (size_t i = 0; i < n; ++i)
    Step(*tweens_[i]);
  Sweep();
}

void TweenSystem::Step(TweenCore& tween) {
  if (tween.state != TweenCore::State::Playing) return;
  if (!tween.TargetAlive()) {
    tween.state = TweenCore::State::Killed;
    return;
  }
  const double active = Elapsed(tween) - tween.delay;
  if (active < -kTolerance) return;  // still waiting out its delay
  // The start is read only once the delay is over, so changes made to the target while waiting
  // count.
  if (!tween.captured) {
    tween.Capture();
    tween.captured = true;
  }
  // Three loops of 0.5 s end at 1.5 s; seen at 1.51 s, 0.01 s goes on as overshoot. Endless tweens
  // need the loops test, as their total duration is negative.
  if (tween.loops > 0 && active >= tween.TotalDuration() - kTolerance) {
    Finish(tween, std::max(0.0, active - tween.TotalDuration()));
    return;
  }
  tween.Apply(Evaluate(tween.ease, Progress(tween, active)));
}

float TweenSystem::Progress(const TweenCore& tween, double active) const {
  if (tween.duration <= 0) return 1;  // an endless tween of no length sits at its end
  // With a duration of 1, active 1.25 gives cycle 1 and t 0.25, which Yoyo turns into 0.75. At
  // 0.9999999 the tolerance already counts cycle 1, and the clamp lifts the slightly negative
  // remainder to 0.
  const double cycle = std::floor((std::max(0.0, active) + kTolerance) / tween.duration);
  double t = std::clamp((active - cycle * tween.duration) / tween.duration, 0.0, 1.0);
  if (tween.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0) t = 1 - t;
  return static_cast<float>(t);
}

void TweenSystem::Finish(TweenCore& tween, std::optional<double> overshoot) {
  // Kill with complete can get here before the delay is over, with no start value read yet.
  if (!tween.captured) {
    tween.Capture();
    tween.captured = true;
  }
  // Two Yoyo loops run there and back, so they end on the start value. An endless Yoyo that is
  // completed by hand goes to its end value.
  const bool backAtStart =
      tween.loopType == LoopType::Yoyo && tween.loops > 0 && tween.loops % 2 == 0;
  tween.Apply(backAtStart ? 0.0f : 1.0f);
  // Set before the callback runs, so a Kill on this same tween from inside it is ignored.
  tween.state = TweenCore::State::Completed;
  if (!tween.onComplete) return;
  auto callback = std::move(tween.onComplete);
  tween.onComplete = nullptr;
  // Saved and restored because a callback may complete another tween and enter Finish again.
  // Without an overshoot, the lag already in force stays.
  auto outer = completionLag_;
  if (overshoot) completionLag_ = *overshoot;
  callback();
  completionLag_ = outer;
}

void TweenSystem::Kill(TweenCore& tween, bool complete) {
  if (tween.state != TweenCore::State::Playing) return;
  if (complete && tween.TargetAlive()) {
    Finish(tween, std::nullopt);
  } else {
    tween.state = TweenCore::State::Killed;
  }
}

int TweenSystem::KillAll(const GameObject& object, bool complete) {
  const Ref<GameObject> target = object.ref();
  int count = 0;
  const size_t n = tweens_.size();  // completions may start more; those keep playing
  for (size_t i = 0; i < n; ++i) {
    TweenCore& t = *tweens_[i];
    // Checked afresh for each tween, since a completion earlier in this loop may have ended it;
    // such a tween is not counted.
    if (t.state != TweenCore::State::Playing || !t.hasOwner || !(t.owner == target)) continue;
    Kill(t, complete);
    ++count;
  }
  return count;
}

int TweenSystem::KillAll(bool complete) {
  int count = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore& t = *tweens_[i];
    if (t.state != TweenCore::State::Playing) continue;
    Kill(t, complete);
    ++count;
  }
  return count;
}

bool TweenSystem::IsTweening(const GameObject& object) const {
  const Ref<GameObject> target = object.ref();
  // A tween whose target has died still reads as Playing until its next step, hence the extra
  // TargetAlive test.
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return t->state == TweenCore::State::Playing && t->hasOwner && t->owner == target &&
           t->TargetAlive();
  });
}

size_t TweenSystem::playingCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return t->state == TweenCore::State::Playing && t->TargetAlive();
  }));
}

void TweenSystem::OnSceneUnloaded() {
  // Tweens of objects die with their objects; those without one end with the scene.
  for (auto& t : tweens_) {
    // Without complete no callback runs, so the vector cannot grow under this range loop.
    if (!t->hasOwner) Kill(*t, false);
  }
}

void TweenSystem::Sweep() {
  std::erase_if(tweens_, [&](const std::unique_ptr<TweenCore>& t) {
    if (t->state == TweenCore::State::Playing) return false;
    slots_.Release(t->slot);
    return true;
  });
}

// ---- the tween's own state -------------------------------------------------------

bool TweenCore::TargetAlive() const {
  // The flag tells a tween that never had an owner, which counts as alive, from one whose owner is
  // gone.
  if (hasOwner) {
    const GameObject* o = owner.Get();
    if (!o || o->isDestroyed()) return false;
  }
  if (hasGuard) {
    const Component* c = guard.Get();
    if (!c || c->isDestroyed()) return false;
  }
  return true;
}

}  // namespace engine::tween
