/*
 * Converts between world space, camera space and screen pixels, and picks the camera to view the
 * scene with. Both matrices are column-major and are rebuilt from the transform and the public
 * fields at each call, so changes take effect at once. The screen conversions use the same focal
 * factor f as the projection and must stay in step with it.
 */
#include "engine/render/camera.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

Matrix4x4 PerspectiveMatrix(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovDegrees * kDeg2Rad * 0.5f);
  Matrix4x4 p;
  for (float& v : p.m)
    v = 0;
  p.m[0] = f / aspect;
  p.m[5] = f;
  // Entries 10 and 14 send the near plane to depth -1 and the far plane to 1. With 0.3 and 300
  // they are about 1.002 and -0.6006: z = 0.3 gives -0.3 over w = 0.3, which is -1. Equal planes
  // would divide by zero.
  p.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
  p.m[11] = 1;  // w = z: the camera looks along +z
  p.m[14] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  return p;
}

Matrix4x4 ViewMatrix(Vector3 position, Quaternion rotation) {
  Quaternion inv = rotation.Inverse();
  Vector3 x = inv * Vector3::right(), y = inv * Vector3::up(), z = inv * Vector3::forward();
  // The world moves opposite to the camera: for an unturned camera at (0, 0, -10) the world origin
  // lands at z = 10.
  Vector3 t = inv * -position;
  Matrix4x4 v;
  v.m[0] = x.x, v.m[1] = x.y, v.m[2] = x.z, v.m[3] = 0;
  v.m[4] = y.x, v.m[5] = y.y, v.m[6] = y.z, v.m[7] = 0;
  v.m[8] = z.x, v.m[9] = z.y, v.m[10] = z.z, v.m[11] = 0;
  v.m[12] = t.x, v.m[13] = t.y, v.m[14] = t.z, v.m[15] = 1;
  return v;
}

Camera* Camera::Main(const Engine& engine) {
  if (Renderer* r = Renderer::Of(engine)) {
    Camera* first = nullptr;
    for (Camera* c : r->scene().cameras) {
      if (!c->isActiveAndEnabled()) continue;
      if (c->CompareTag("MainCamera")) return c;
      if (!first) first = c;
    }
    return first;
  }
  Camera* first = nullptr;
  for (const auto& o : engine.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    Camera* c = o->GetComponent<Camera>();
    if (!c || !c->enabled()) continue;
    if (o->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  return renderer_ ? renderer_->screenWidth() : 540;
}

int Camera::pixelHeight() const {
  return renderer_ ? renderer_->screenHeight() : 960;
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return ViewMatrix(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  return PerspectiveMatrix(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint(world);
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // A point level with the camera projects to infinity; keep the numbers finite.
  float z = std::abs(v.z) < 1e-6f ? 1e-6f : v.z;
  float ndcX = v.x * f / aspect() / z, ndcY = v.y * f / z;
  // The unclamped z goes back, so callers can tell a point behind the camera by its negative sign;
  // its x and y come out mirrored.
  return {(ndcX + 1) * 0.5f * pixelWidth(), (ndcY + 1) * 0.5f * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / pixelWidth() * 2 - 1, ndcY = screen.y / pixelHeight() * 2 - 1;
  // Undoes WorldToScreenPoint: at 60 degrees f is about 1.732, so the top edge at z = 10 lies 10 /
  // 1.732, about 5.77, above the axis.
  Vector3 local{ndcX * aspect() / f * screen.z, ndcY / f * screen.z, screen.z};
  return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / pixelWidth() * 2 - 1, ndcY = screen.y / pixelHeight() * 2 - 1;
  Vector3 local{ndcX * aspect() / f, ndcY / f, 1};
  Quaternion r = transform().rotation();
  // local has z = 1, so scaling it by nearClipPlane lands exactly on the near plane; normalizing
  // it first would fall short off-centre.
  return {transform().position() + r * (local * nearClipPlane), (r * local).normalized()};
}

void Camera::Awake() {
  // OnEnable and OnDisable depend on this pointer; while it is null the camera joins no list.
  renderer_ = Renderer::Of(engine());
}

void Camera::OnEnable() {
  if (renderer_) SceneLists::Add(renderer_->scene().cameras, this);
}

void Camera::OnDisable() {
  if (renderer_) SceneLists::Remove(renderer_->scene().cameras, this);
}

}  // namespace engine
