#pragma once
// A perspective camera. Screen points are in pixels from the bottom-left corner of the
// drawable, x right and y up; their z is the distance in front of the camera.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/ray.hpp"

namespace engine {

class Renderer;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 300;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; null
  // when there is none.
  static Camera* Main(const Engine& engine);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  // z is the distance in front of the camera at which the point lies.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Renderer* renderer_ = nullptr;
};

// A perspective projection for a left-handed camera space (z forward) into GL clip space.
Matrix4x4 PerspectiveMatrix(float fovDegrees, float aspect, float nearPlane, float farPlane);
// World to camera space for a camera at `position` turned by `rotation` (no scale).
Matrix4x4 ViewMatrix(Vector3 position, Quaternion rotation);

}  // namespace engine
