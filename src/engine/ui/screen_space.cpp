/*
 * Finds where a screen point falls on the plane of a rectangle by meeting that plane with a line:
 * one along z without a camera, else the camera's ray. The forms taking a rectangle pass on its
 * matrix, and the local form takes the world point back through the inverse matrix. The
 * containment test then checks that local point against the rectangle. Result parameters are
 * written only on success.
 */
#include "engine/ui/screen_space.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

// Determinant of the 3x3 part of a column-major matrix.
float Det3(const Matrix4x4& m) {
  const float* a = m.m;
  return a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
         a[8] * (a[1] * a[6] - a[5] * a[2]);
}

}  // namespace

bool ScreenPointToWorldPoint(const Matrix4x4& m, Vector2 screenPoint, const Camera* camera,
                             Vector3& worldPoint) {
  // A zero scale on one axis, z included, makes the matrix impossible to invert. Ordinary small
  // scales pass: 0.001 on all three axes gives a determinant of 1e-9.
  if (std::abs(Det3(m)) < 1e-12f) return false;
  Vector3 origin = m.MultiplyPoint({0, 0, 0});
  // The transformed x and y axes both lie in the plane, so their cross product stands square to it
  // even when the scale is uneven.
  Vector3 normal = Vector3::Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0}));
  normal = normal.normalized();
  if (!camera) {
    // Overlay: the screen point is a line along z through the UI.
    if (std::abs(normal.z) < 1e-6f) return false;
    // Solves normal · (p - origin) = 0 for z. With the origin at zero, normal (0, 0.6, 0.8) and
    // screen point (0, 4), z is -(0.6 * 4) / 0.8 = -3.
    float z =
        origin.z -
        (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
    worldPoint = {screenPoint.x, screenPoint.y, z};
    return true;
  }
  Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  float denom = Vector3::Dot(normal, ray.direction);
  // The ray runs along the plane and the division below would blow up.
  if (std::abs(denom) < 1e-6f) return false;
  float t = Vector3::Dot(normal, origin - ray.origin) / denom;
  // A negative t puts the plane behind the start of the ray.
  if (t < 0) return false;
  worldPoint = ray.origin + ray.direction * t;
  return true;
}

bool ScreenPointToLocalPoint(const Matrix4x4& m, Vector2 screenPoint, const Camera* camera,
                             Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPoint(m, screenPoint, camera, world)) return false;
  Vector3 local = m.Inverse().MultiplyPoint(world);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  localPoint = {local.x, local.y};
  return true;
}

bool LocalPointInRect(const Rect& r, Vector2 local) {
  // A hair of slack so a point on an edge stays inside after the round trip.
  const float e = 2e-3f;
  // The slack is in the rectangle's own units: x = 0 with width 100 accepts -0.002 to 100.002.
  return local.x >= r.x - e && local.x <= r.x + r.width + e && local.y >= r.y - e &&
         local.y <= r.y + r.height + e;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint) {
  return ScreenPointToWorldPoint(rect.localToWorldMatrix(), screenPoint, camera, worldPoint);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint) {
  return ScreenPointToLocalPoint(rect.localToWorldMatrix(), screenPoint, camera, localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera) {
  Vector2 local;
  // The order matters: local holds a converted point only once the conversion has succeeded.
  return ScreenPointToLocalPoint(rect.localToWorldMatrix(), screenPoint, camera, local) &&
         LocalPointInRect(rect.rect(), local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

std::optional<Vector3> MainCameraScreenPoint(const Engine& engine, Vector3 worldPoint) {
  const Camera* camera = Camera::Main(engine);
  if (!camera) {
    Log("no main camera: world point (", worldPoint.x, ", ", worldPoint.y, ", ", worldPoint.z,
        ") has no screen point");
    return std::nullopt;
  }
  return camera->WorldToScreenPoint(worldPoint);
}

}  // namespace engine::ui
