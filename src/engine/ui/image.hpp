#pragma once
// A picture (or a plain colour) filling its rectangle: whole, nine-sliced so the edges
// keep their size, or filled part way (horizontal, vertical or a 360-degree sweep).
#include "engine/render/handles.hpp"
#include "engine/render/overlay.hpp"
#include "engine/tween/targets.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };

// Edges of a sliced picture, in picture pixels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Image : public Graphic, public tween::Fillable {
 public:
  Sprite sprite;  // none: the plain colour
  // Drawn instead of sprite while set; selectables use it for their state pictures.
  Sprite overrideSprite;
  UvRect uvRect;  // the part of the sprite's texture shown
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
  // 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;  // fits the picture inside the rectangle, aligned by the pivot
  // Sliced, and filled horizontally or vertically: the edges keep their size and the
  // fill cuts the slices.
  SliceBorder border;
  // Sliced edges are drawn at border / this many reference units.
  float pixelsPerUnitMultiplier = 1;
  bool fillCenter = true;  // sliced: draw the middle patch

  float fillAmount() const { return fillAmount_; }
  float GetFillAmount() const override { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount) override;

  // The shown picture's pixel size, or zero without one.
  Vector2 nativeSize() const;
  // Collapses the anchors to a point and sizes the rectangle to the picture's pixels.
  void SetNativeSize();

  void Draw(const DrawContext& context) override;

 private:
  Sprite activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  Rect DrawnRect() const;
  // keep: the part of the rectangle a straight fill leaves showing.
  void DrawSliced(const DrawContext& context, const Matrix4x4& m, const Rect& r, Color c,
                  const Rect& keep);
  Rect FillKeep(const Rect& r) const;
  bool BorderFits() const;

  float fillAmount_ = 1;
  mutable bool borderLogged_ = false;
};

}  // namespace engine::ui
