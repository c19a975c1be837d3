#pragma once
// Conversions between screen points, UI rectangles and the 3D world.
#include <optional>

#include "engine/core/math.hpp"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace engine::ui {

class RectTransform;
struct Rect;

// The point of the rectangle's plane under a screen point, in the rectangle's own space
// (relative to its pivot). Points outside the rectangle convert too. Fails, leaving
// localPoint as it was, when the plane is seen edge-on or the rectangle has no area.
// camera: null for an overlay canvas; a camera for a rectangle that lies in the world.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint);
// The same point in world space (screen pixels for an overlay canvas).
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint);
// True when the screen point lies on the rectangle, edges included.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
// The same from a rectangle's local-to-world matrix.
bool ScreenPointToWorldPoint(const Matrix4x4& localToWorld, Vector2 screenPoint,
                             const Camera* camera, Vector3& worldPoint);
bool ScreenPointToLocalPoint(const Matrix4x4& localToWorld, Vector2 screenPoint,
                             const Camera* camera, Vector2& localPoint);
// Inside a rectangle, edges included (with a hair of slack for rounding).
bool LocalPointInRect(const Rect& rect, Vector2 localPoint);
// A world point on the screen: through the camera, or as it is for a null camera.
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
// A world point as the main camera sees it: x, y in pixels, z the distance in front of
// the camera. Nothing, with a log line, when there is no camera.
std::optional<Vector3> MainCameraScreenPoint(const Engine& engine, Vector3 worldPoint);

}  // namespace engine::ui
