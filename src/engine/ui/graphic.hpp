#pragma once
// The base of everything the UI draws: a colour with opacity, and whether the pointer
// hits it. Opacity does not change hits: a transparent graphic still takes the pointer
// unless raycastTarget is off or a group above it stops blocking.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"
#include "engine/render/overlay.hpp"
#include "engine/tween/targets.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
class Renderer;
}

namespace engine::ui {

// What drawing one canvas carries down its tree.
struct DrawContext {
  Overlay* overlay = nullptr;
  Renderer* renderer = nullptr;
  float alpha = 1;  // product of the canvas groups above
  // Press feedback: a screen point p is drawn at p * visualScale + visualOffset.
  float visualScale = 1;
  Vector2 visualOffset;
  double time = 0;         // unscaled seconds, for blinking
  Matrix4x4 localToWorld;  // of the object being drawn

  Vector2 Map(Vector2 p) const { return p * visualScale + visualOffset; }
};

class Graphic : public Component, public tween::Fadeable {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Set by the selectable that shows its state on this graphic; multiplies color.
  Color tint = Color::white();
  // Set by a toggle that shows or hides this graphic; multiplies the opacity.
  float fadeAlpha = 1;

  RectTransform* rectTransform() const;

  float GetOpacity() const override { return color.a; }
  void SetOpacity(float opacity) override { color.a = opacity; }

  // True when the screen point lies on this graphic.
  bool Raycast(Vector2 screenPoint) const;
  // The same with the rectangle's local-to-world matrix at hand.
  virtual bool Raycast(Vector2 screenPoint, const Matrix4x4& localToWorld) const;
  virtual void Draw(const DrawContext& context) = 0;

  // Adds the rectangle when the object has none yet.
  void Awake() override;

 protected:
  // color × tint, with the opacity of the groups and the fade.
  Color DrawColor(const DrawContext& context) const;

 private:
  mutable Ref<Component> rect_;  // the rectangle last found on this object
};

// Where a part of a rectangle (in its own space) lands on the screen, as an overlay
// rectangle that rotates about the rectangle's pivot. False for an empty part.
bool PlaceRect(const Matrix4x4& localToWorld, const Rect& part, const DrawContext& context,
               OverlayRect& out);
// Screen rotation (degrees counter-clockwise) and scale of a rectangle's axes.
float ScreenAngle(const Matrix4x4& localToWorld);
Vector2 ScreenScale(const Matrix4x4& localToWorld);

}  // namespace engine::ui
