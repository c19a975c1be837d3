#pragma once
// A tween of one typed value read and written through a getter and a setter.
#include <cmath>
#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine::tween {

// Interpolation without clamping, so Back and Elastic curves overshoot.
inline float Interpolate(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * t;
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
  return Vector3::LerpUnclamped(a, b, t);
}
inline Color Interpolate(Color a, Color b, float t) {
  return Color::Lerp(a, b, t);
}
// Shortest-way spherical interpolation, overshooting with the curve like the others.
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
  return Quaternion::SlerpUnclamped(a, b, t);
}

template <class V>
concept Tweenable = requires(V a, V b, float t) {
  { Interpolate(a, b, t) } -> std::same_as<V>;
};

template <class V>
using Getter = std::function<V()>;
template <class V>
using Setter = std::function<void(V)>;

template <Tweenable V>
class ValueTween final : public TweenCore {
 public:
  ValueTween(Getter<V> get, Setter<V> set, V end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void Capture() override { start_ = get_(); }
  void Apply(float e) override {
    if (e == 0) {
      set_(start_);
    } else if (e == 1) {
      set_(end_);
    } else {
      set_(Interpolate(start_, end_, e));
    }
  }
  void SwapToFrom() override {
    start_ = std::exchange(end_, get_());
    set_(start_);
  }
  void StartFrom(V value) {
    start_ = value;
    set_(start_);
  }

 private:
  Getter<V> get_;
  Setter<V> set_;
  V start_{};
  V end_;
};

}  // namespace engine::tween
