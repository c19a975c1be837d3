#include "game/characters/camera_framing.hpp"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr int kSearchSteps = 24;
constexpr float kMostBack = 4;  // the farthest a view backs away, in its own offsets

// One camera's view of world points, against the screen's margins.
struct View {
  const FramingRules& rules;
  Quaternion inverse;
  float tanHalf, aspect;

  bool Sees(Vector3 camera, Vector3 point) const {
    Vector3 v = inverse * (point - camera);
    if (v.z <= rules.nearPlane) return false;
    float x = v.x / (v.z * tanHalf * aspect), y = v.y / (v.z * tanHalf);
    return std::abs(x) <= 1 - 2 * rules.marginSide && y >= -1 + 2 * rules.marginBottom &&
           y <= 1 - 2 * rules.marginTop;
  }
};

struct Fit {
  const View& view;
  std::vector<Vector3> points;
  Vector3 offset;

  // Everything in view with the camera over `at` (a held player position).
  bool At(Vector3 at) const {
    Vector3 camera = at + offset;
    return std::all_of(points.begin(), points.end(),
                       [&](Vector3 p) { return view.Sees(camera, p); });
  }
  bool Box(Vector3 lo, Vector3 hi) const {
    for (float x : {lo.x, hi.x})
      for (float z : {lo.z, hi.z})
        if (!At({x, 0, z})) return false;
    return true;
  }
};

// The largest t in [0, 1] with ok(t), for an ok that holds at 0 and, once it fails, fails
// beyond.
template <typename Ok>
float Largest(Ok ok) {
  if (ok(1.0f)) return 1;
  float lo = 0, hi = 1;
  for (int i = 0; i < kSearchSteps; ++i) {
    float mid = (lo + hi) / 2;
    (ok(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace

Vector3 Framing::Hold(Vector3 player) const {
  return {std::clamp(player.x, followMin.x, followMax.x), player.y,
          std::clamp(player.z, followMin.z, followMax.z)};
}

namespace {

// The blend of the two shapes for the aspect, from 0 (portrait) to 1 (landscape).
float ShapeBlend(const FramingRules& rules, float aspect) {
  const float a = rules.portrait.aspect, b = rules.landscape.aspect;
  if (aspect <= 0 || a <= 0 || b <= a) return 0;
  return std::clamp(std::log(aspect / a) / std::log(b / a), 0.0f, 1.0f);
}

// Backs the offset away along the view until everything fits over the floor's centre.
void BackAway(Fit& fit, Quaternion turn) {
  if (fit.At({})) return;
  const Vector3 near = fit.offset;
  const Vector3 back = turn * Vector3::back() * near.magnitude();
  float lo = 0, hi = kMostBack;
  for (int i = 0; i < kSearchSteps; ++i) {
    float mid = (lo + hi) / 2;
    fit.offset = near + back * mid;
    (fit.At({}) ? hi : lo) = mid;
  }
  fit.offset = near + back * hi;
}

// How far the camera may follow towards each side on its own, then all sides at once.
void FollowBox(const Fit& fit, float floorHalf, Framing& framing) {
  auto reach = [&](Vector3 dir) {
    return Largest([&](float s) { return fit.At(dir * (s * floorHalf)); }) * floorHalf;
  };
  const Vector3 hi{reach(Vector3::right()), 0, reach(Vector3::forward())};
  const Vector3 lo{-reach(Vector3::left()), 0, -reach(Vector3::back())};
  const float s = Largest([&](float k) { return fit.Box(lo * k, hi * k); });
  framing.followMin = lo * s;
  framing.followMax = hi * s;
}

}  // namespace

Framing FrameFloor(const FramingRules& rules, float aspect, float floorHalf, Vector3 shift) {
  const float t = ShapeBlend(rules, aspect);
  Framing framing;
  framing.fieldOfView =
      engine::mathf::Lerp(rules.portrait.fieldOfView, rules.landscape.fieldOfView, t);
  const Quaternion turn = Quaternion::Euler(rules.pitch, 0, 0);
  const View view{rules, turn.Inverse(), std::tan(framing.fieldOfView * engine::kDeg2Rad / 2),
                  std::max(aspect, 1e-3f)};
  Fit fit{view, rules.keepInView,
          Vector3::Lerp(rules.portrait.offset, rules.landscape.offset, t) + shift};
  for (float x : {-floorHalf, floorHalf})
    for (float z : {-floorHalf, floorHalf})
      fit.points.push_back({x, 0, z});
  BackAway(fit, turn);
  framing.offset = fit.offset;
  // Without room even over the centre the follow box stays a point there.
  if (fit.At({})) FollowBox(fit, floorHalf, framing);
  return framing;
}

}  // namespace game
