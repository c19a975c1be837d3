/*
 * Turns a drawable component's rectangle, colour and matrix into what the overlay needs. Pointer
 * tests start from rectTransform(), which keeps the rectangle it last found instead of searching
 * on each call. ScreenScale and ScreenAngle read size and turn out of a matrix, and PlaceRect
 * joins them with the context's press feedback into one overlay rectangle.
 */
#include "engine/ui/graphic.hpp"

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/ui/screen_space.hpp"

namespace engine::ui {

// Components are only ever added after the others, so the first live rectangle stays
// the first until it is destroyed.
RectTransform* Graphic::rectTransform() const {
  // A destroyed rectangle, or none found so far, leads to a new search.
  if (Component* c = rect_.Get(); c && !c->isDestroyed()) return static_cast<RectTransform*>(c);
  RectTransform* r = GetComponent<RectTransform>();
  rect_ = r ? r->ref() : Ref<Component>();
  return r;
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && Raycast(screenPoint, rt->localToWorldMatrix());
}

bool Graphic::Raycast(Vector2 screenPoint, const Matrix4x4& localToWorld) const {
  const RectTransform* rt = rectTransform();
  Vector2 local;
  return rt && ScreenPointToLocalPoint(localToWorld, screenPoint, nullptr, local) &&
         LocalPointInRect(rt->rect(), local);
}

Color Graphic::DrawColor(const DrawContext& context) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
          color.a * tint.a * fadeAlpha * context.alpha};
}

float ScreenAngle(const Matrix4x4& m) {
  Vector3 x = m.MultiplyVector({1, 0, 0});
  return std::atan2(x.y, x.x) * kRad2Deg;
}

Vector2 ScreenScale(const Matrix4x4& m) {
  Vector3 x = m.MultiplyVector({1, 0, 0});
  Vector3 y = m.MultiplyVector({0, 1, 0});
  return {std::sqrt(x.x * x.x + x.y * x.y), std::sqrt(y.x * y.x + y.y * y.y)};
}

// The pivot may fall outside 0..1: a part at x 10 that is 20 wide gets pivot x -10 / 20 = -0.5, so
// a cut patch still turns about the same point as the whole rectangle.
bool PlaceRect(const Matrix4x4& m, const Rect& part, const DrawContext& context, OverlayRect& out) {
  if (part.width <= 0 || part.height <= 0) return false;
  Vector2 scale = ScreenScale(m) * context.visualScale;
  if (scale.x <= 1e-6f || scale.y <= 1e-6f) return false;
  Vector3 origin = m.MultiplyPoint({0, 0, 0});
  out.position = context.Map({origin.x, origin.y});
  out.size = {part.width * scale.x, part.height * scale.y};
  // The rectangle's origin (its pivot) stays the point it turns about.
  out.pivot = {-part.x / part.width, -part.y / part.height};
  out.rotation = ScreenAngle(m);
  return true;
}

}  // namespace engine::ui
