/*
 * Draws a sprite or plain colour into the component's rectangle as one overlay rectangle or as up
 * to nine patches. Draw first settles the area with DrawnRect, then picks the path: sliced images
 * and straight fills with a usable border go through DrawSliced, the rest become a single
 * rectangle that carries the fill settings along. The sprite comes from activeSprite() throughout,
 * so size, border check and drawing agree on the same picture.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
  // NaN and infinity leave the previous fill amount in place.
  if (!std::isfinite(amount)) {
    Log("Image \"", name(), "\": fill amount ", amount, " ignored");
    return;
  }
  fillAmount_ = mathf::Clamp01(amount);
}

Vector2 Image::nativeSize() const {
  Sprite s = activeSprite();
  if (!s) return {};
  return {static_cast<float>(s.width) * std::abs(uvRect.u1 - uvRect.u0),
          static_cast<float>(s.height) * std::abs(uvRect.v1 - uvRect.v0)};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  Vector2 size = nativeSize();
  if (!rt || size.x <= 0 || size.y <= 0) return;
  // Size is the parent's size times the anchor span plus the size delta. With both anchors at one
  // point the span is zero, so the delta set next is the size itself.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

Rect Image::DrawnRect() const {
  // Needs a rectangle; Draw checks for one before it calls this.
  const RectTransform* rt = rectTransform();
  Rect r = rt->rect();
  Vector2 native = nativeSize();
  if (!preserveAspect || native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) {
    return r;
  }
  float spriteRatio = native.x / native.y;
  Vector2 pivot = rt->pivot();
  // The rectangle is wider than the picture, so the width shrinks and the pivot shares out the
  // spare room. A square picture in a 200 x 100 rectangle gets w = 100, and with pivot x 0.5 its
  // left edge moves in by 50.
  if (r.width / r.height > spriteRatio) {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void Image::Draw(const DrawContext& context) {
  const RectTransform* rt = rectTransform();
  Color c = DrawColor(context);
  if (!rt || c.a <= 0 || !context.overlay) return;
  if (type == ImageType::Filled && fillAmount_ <= 0) return;
  const Matrix4x4& m = context.localToWorld;
  Rect r = DrawnRect();
  const bool straightFill = type == ImageType::Filled && (fillMethod == FillMethod::Horizontal ||
                                                          fillMethod == FillMethod::Vertical);
  // A radial fill cannot be made by cutting patches to a rectangle, so it takes the
  // single-rectangle path below, as does a border that does not fit.
  if ((type == ImageType::Sliced || straightFill) && activeSprite() && !border.empty() &&
      BorderFits()) {
    DrawSliced(context, m, r, c, type == ImageType::Sliced ? r : FillKeep(r));
    return;
  }
  OverlayRect out;
  if (!PlaceRect(m, r, context, out)) return;
  out.color = c;
  out.texture = activeSprite();
  out.uv = uvRect;
  if (type == ImageType::Filled) {
    out.fill = fillMethod;
    out.fillAmount = fillAmount_;
    out.fillOrigin = fillOrigin;
    out.fillClockwise = fillClockwise;
  }
  context.overlay->DrawRect(out);
}

bool Image::BorderFits() const {
  Sprite s = activeSprite();
  bool fits = border.left >= 0 && border.right >= 0 && border.bottom >= 0 && border.top >= 0 &&
              border.left + border.right <= s.width && border.bottom + border.top <= s.height;
  // Draw asks again each time, so the flag limits the message to one per image.
  if (!fits && !borderLogged_) {
    borderLogged_ = true;
    Log("Image \"", name(), "\": slice border (", border.left, ", ", border.bottom, ", ",
        border.right, ", ", border.top, ") does not fit its ", s.width, "x", s.height,
        " picture; drawn whole");
  }
  return fits;
}

Rect Image::FillKeep(const Rect& r) const {
  Rect keep = r;
  if (fillMethod == FillMethod::Horizontal) {
    // With width 200 and amount 0.25, 50 units stay: the left ones for origin 0, or for origin 1
    // those starting 150 further right.
    keep.width = r.width * fillAmount_;
    if (fillOrigin == 1) keep.x = r.x + r.width - keep.width;
  } else {
    keep.height = r.height * fillAmount_;
    if (fillOrigin == 1) keep.y = r.y + r.height - keep.height;
  }
  return keep;
}

// Nine patches: corners keep their size, edges stretch one way, the middle both ways.
// A rectangle smaller than its two borders shrinks them in proportion. Patches are cut
// to `keep`, their texture coordinates with them.
void Image::DrawSliced(const DrawContext& context, const Matrix4x4& m, const Rect& r, Color c,
                       const Rect& keep) {
  Sprite s = activeSprite();
  const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
  float l = border.left / ppu, rgt = border.right / ppu;
  float b = border.bottom / ppu, t = border.top / ppu;
  // Borders of 20 and 40 in a width of 30 give k = 0.5, so they become 10 and 20. They then fill
  // the width exactly and the middle column has no width left.
  if (l + rgt > r.width && l + rgt > 0) {
    float k = r.width / (l + rgt);
    l *= k;
    rgt *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.x + r.width - rgt, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
  // Texture coordinates of the same lines; v runs down from the picture's top.
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const float us[4] = {uvRect.u0, uvRect.u0 + border.left / w, uvRect.u1 - border.right / w,
                       uvRect.u1};
  const float vs[4] = {uvRect.v1, uvRect.v1 - border.bottom / h, uvRect.v0 + border.top / h,
                       uvRect.v0};
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      float x0 = std::max(xs[ix], keep.x), x1 = std::min(xs[ix + 1], keep.x + keep.width);
      float y0 = std::max(ys[iy], keep.y), y1 = std::min(ys[iy + 1], keep.y + keep.height);
      // Skips patches that are cut away or have no extent. It also keeps the two functions below
      // from dividing by zero, since a patch that passes has width and height.
      if (x1 <= x0 || y1 <= y0) continue;
      auto u = [&](float x) {
        return us[ix] + (x - xs[ix]) / (xs[ix + 1] - xs[ix]) * (us[ix + 1] - us[ix]);
      };
      auto v = [&](float y) {
        return vs[iy] + (y - ys[iy]) / (ys[iy + 1] - ys[iy]) * (vs[iy + 1] - vs[iy]);
      };
      OverlayRect out;
      if (!PlaceRect(m, {x0, y0, x1 - x0, y1 - y0}, context, out)) continue;
      out.color = c;
      out.texture = s;
      // The upper edge y1 comes first for v, because v grows downwards while y grows upwards.
      out.uv = {u(x0), v(y1), u(x1), v(y0)};
      context.overlay->DrawRect(out);
    }
  }
}

}  // namespace engine::ui
