/*
 * Fits a canvas to the screen by working out one scale from the screen and reference sizes, then
 * writing the matching rectangle and transform. size() and Drive both take that scale from
 * CachedScale, so they agree. While enabled, the canvas is registered with the UI system, if there
 * is one.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  // Negated so that NaN sizes also end up at scale 1.
  if (!(reference.x > 0 && reference.y > 0 && screen.x > 0 && screen.y > 0)) return 1;
  if (mode == ScreenMatchMode::Expand)
    return std::min(screen.x / reference.x, screen.y / reference.y);
  // On a 2160 x 960 screen with a 1080 x 1920 reference the logs are 1 and -1; match 0.5 gives
  // scale 1, where a plain average would give 1.25.
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * mathf::Clamp01(match));
}

Vector2 Canvas::screenSize() const {
  // Retried on each call until a renderer is found.
  if (!renderer_) renderer_ = Renderer::Of(engine());
  if (renderer_) {
    return {static_cast<float>(renderer_->screenWidth()),
            static_cast<float>(renderer_->screenHeight())};
  }
  return kFallbackScreenSize;
}

float Canvas::CachedScale(Vector2 screen) const {
  // The initial -1 values match no real screen, so the first call computes the scale.
  if (screen != scaledFor_ || referenceResolution != referenceFor_ ||
      matchWidthOrHeight != matchFor_ || screenMatchMode != modeFor_) {
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
      Log("Canvas \"", name(), "\": reference resolution ", referenceResolution.x, "x",
          referenceResolution.y, " is not a size; laid out unscaled");
    }
    scale_ = ScaleFor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
    scaledFor_ = screen;
    referenceFor_ = referenceResolution;
    matchFor_ = matchWidthOrHeight;
    modeFor_ = screenMatchMode;
  }
  return scale_;
}

float Canvas::scaleFactor() const {
  return CachedScale(screenSize());
}

Vector2 Canvas::size() const {
  return screenSize() / scaleFactor();
}

// The canvas's pivot sits at the same fraction of the screen, scaled to pixels; its
// rectangle is the screen in reference units.
void Canvas::Drive(const RectTransform& rect) const {
  Vector2 screen = screenSize();
  float s = CachedScale(screen);
  Vector2 size = screen / s;
  // The stamp goes up only on the first layout or a new size.
  if (!rect.laidOut_ || size != rect.size_) {
    rect.size_ = size;
    rect.anchored_ = {};
    ++rect.stamp_;
    rect.laidOut_ = true;
  }
  Transform& t = rect.transform();
  Vector3 at{screen.x * rect.pivot_.x, screen.y * rect.pivot_.y, 0};
  if (t.position() != at) t.SetPosition(at);
  if (t.localScale() != Vector3{s, s, s}) t.SetLocalScale({s, s, s});
  if (t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
  // Read back after the writes above, since a parent can make the local position differ from the
  // one set.
  rect.written_ = t.localPosition();
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Of(engine())) ui->Register(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Of(engine())) ui->Unregister(*this);
}

}  // namespace engine::ui
