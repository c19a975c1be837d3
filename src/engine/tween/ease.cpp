/*
 * Turns a progress t into an eased value. Evaluate answers both ends and NaN itself and passes
 * only 0 < t < 1 to Curve, whose formulas are written for that range. The value may leave 0..1 on
 * the way, as the back and elastic curves do. Names come from a table indexed by the enum's
 * number.
 */
#include "engine/tween/ease.hpp"

#include <array>
#include <cmath>

#include "engine/core/math.hpp"

namespace engine::tween {
namespace {

// With this value OutBack peaks at about 1.1 and InBack dips to about -0.1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// One sine wave takes 3 units of 10 * t, which is 0.3 of the whole run.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i)
    r *= t;
  return r;
}

// In, Out and InOut of t^n.
float InPow(float t, int n) {
  return Pow(t, n);
}
// InPow turned end for end: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
float OutPow(float t, int n) {
  return 1 - Pow(1 - t, n);
}
// Two half-size curves that meet at 0.5: with n = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2 * t, n) / 2 : 1 - Pow(2 - 2 * t, n) / 2;
}

// Four pieces of one parabola, each shifted and lifted so that neighbours meet at 1. Since n = d *
// d, the first ends at 1 when t = 1 / d, and the second starts there with 0.25 + 0.75 = 1.
// Changing one constant alone opens a jump.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
  using std::cos, std::sin, std::sqrt, std::exp2;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - cos(t * kPi / 2);
    case Ease::OutSine:
      return sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - cos(t * kPi)) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? exp2(20 * t - 10) / 2 : (2 - exp2(10 - 20 * t)) / 2;
    case Ease::InCirc:
      return 1 - sqrt(1 - t * t);
    case Ease::OutCirc:
      return sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - sqrt(1 - 4 * t * t)) / 2
                      : (sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2 * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      // Moves the second half to -1..0; both halves give 0.5 at t = 0.5.
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
      return -exp2(10 * t - 10) * sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      // The 0.75 shift is a quarter wave, so at t = 0 the sine is -1 and the curve starts from 0.
      return exp2(-10 * t) * sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic: {
      float s = sin((20 * t - 11.125f) * kElasticInOut);
      return t < 0.5f ? -exp2(20 * t - 10) * s / 2 : exp2(10 - 20 * t) * s / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs OutBounce at double speed and half height, the first one mirrored.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // A value that no case names behaves like Linear.
  return t;
}

constexpr std::array kAll = {
    Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// Must follow the enum's order, because EaseName uses the enum value as index. The size comes from
// kAll: an extra name does not compile, but a missing one leaves an empty string at the end.
constexpr std::array<std::string_view, kAll.size()> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are answered here because some curves miss them: InExpo at 0 would give 2^-10, about
  // 0.001.
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

// The span views a table that lives for the whole program, so callers may keep it.
std::span<const Ease> AllEases() {
  return kAll;
}

}  // namespace engine::tween
