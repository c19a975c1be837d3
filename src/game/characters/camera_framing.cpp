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

Framing FrameFloor(const FramingRules& rules, float aspect, float floorHalf, Vector3 shift) {
  const FramingShape& a = rules.portrait;
  const FramingShape& b = rules.landscape;
  float t = 0;
  if (aspect > 0 && a.aspect > 0 && b.aspect > a.aspect) {
    t = std::clamp(std::log(aspect / a.aspect) / std::log(b.aspect / a.aspect), 0.0f, 1.0f);
  }
  Framing framing;
  framing.fieldOfView = engine::mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
  const Quaternion turn = Quaternion::Euler(rules.pitch, 0, 0);
  const View view{rules, turn.Inverse(), std::tan(framing.fieldOfView * engine::kDeg2Rad / 2),
                  std::max(aspect, 1e-3f)};
  Fit fit{view, rules.keepInView, Vector3::Lerp(a.offset, b.offset, t) + shift};
  for (float x : {-floorHalf, floorHalf})
    for (float z : {-floorHalf, floorHalf})
      fit.points.push_back({x, 0, z});

  // Back away along the view until the floor fits with the camera over its centre.
  const Vector3 back = turn * Vector3::back() * fit.offset.magnitude();
  const Vector3 near = fit.offset;
  if (!fit.At({})) {
    float lo = 0, hi = kMostBack;
    for (int i = 0; i < kSearchSteps; ++i) {
      float mid = (lo + hi) / 2;
      fit.offset = near + back * mid;
      (fit.At({}) ? hi : lo) = mid;
    }
    fit.offset = near + back * hi;
  }
  framing.offset = fit.offset;
  if (!fit.At({})) return framing;  // the follow box stays a point over the centre

  // How far the camera may follow towards each side on its own, then all sides at once.
  auto reach = [&](Vector3 dir) {
    return Largest([&](float s) { return fit.At(dir * (s * floorHalf)); }) * floorHalf;
  };
  const Vector3 hi{reach(Vector3::right()), 0, reach(Vector3::forward())};
  const Vector3 lo{-reach(Vector3::left()), 0, -reach(Vector3::back())};
  float s = Largest([&](float k) { return fit.Box(lo * k, hi * k); });
  framing.followMin = lo * s;
  framing.followMax = hi * s;
  return framing;
}

}  // namespace game
