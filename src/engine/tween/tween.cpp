/*
 * Forwards each handle call to the tween behind it while that tween is still playing, and
 * otherwise does nothing. Setters return the handle so calls chain, and they write plain fields
 * that the system reads on its next pass. The From() forms also write to the target at once.
 */
#include "engine/tween/tween.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine::tween {

TweenCore* Tween::Playing() const {
  TweenCore* core = core_.Get();
  return core && core->state == TweenCore::State::Playing ? core : nullptr;
}

bool Tween::IsActive() const {
  TweenCore* core = Playing();
  return core && core->TargetAlive();
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* core = Playing()) core->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenCore* core = Playing();
  if (!core) return *this;
  // A NaN delay would fail the comparison that ends a tween and leave it running for good.
  if (!std::isfinite(seconds) || seconds < 0) {
    Log("tween: bad delay ", seconds, "; no delay used");
    seconds = 0;
  }
  core->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* core = Playing()) {
    // Any negative count is stored as -1, so -5 also means endless.
    core->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    core->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenCore* core = Playing()) core->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenCore* core = Playing()) core->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::From() {
  TweenCore* core = Playing();
  if (core && core->TargetAlive()) {
    core->SwapToFrom();
    // Keeps the system from reading the start again, which would pick up whatever the target holds
    // once the delay is over.
    core->captured = true;
  }
  return *this;
}

template <class V>
Tween& Tween::FromValue(V value) {
  TweenCore* core = Playing();
  if (!core || !core->TargetAlive()) return *this;
  // V must be the tween's own value type: a Vector3 given to a MoveY tween, which animates a
  // float, fails the cast.
  auto* typed = dynamic_cast<ValueTween<V>*>(core);
  if (!typed) {
    Log("tween: From() value of the wrong kind for this tween; ignored");
    return *this;
  }
  typed->StartFrom(value);
  core->captured = true;
  return *this;
}

Tween& Tween::From(float value) {
  return FromValue(value);
}
Tween& Tween::From(Vector2 value) {
  return FromValue(value);
}
Tween& Tween::From(Vector3 value) {
  return FromValue(value);
}
Tween& Tween::From(Color value) {
  return FromValue(value);
}
Tween& Tween::From(Quaternion value) {
  return FromValue(value);
}

void Tween::Kill(bool complete) {
  if (TweenCore* core = Playing()) core->system->Kill(*core, complete);
}

}  // namespace engine::tween
