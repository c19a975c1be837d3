#pragma once
// The root of a UI tree, drawn over the 3D scene. Its rectangle covers the screen; its
// children are laid out in reference units (1080 x 1920 by default) that scale to the
// window like a phone UI: the scale blends between matching the width and matching the
// height, or expands the canvas so the whole reference area fits on any screen shape. Canvases draw
// in sortingOrder (higher on top), then in the order they came up.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Renderer;
}

namespace engine::ui {

class RectTransform;

inline constexpr Vector2 kReferenceResolution{1080, 1920};
// Screen size when no renderer is installed: the default window.
inline constexpr Vector2 kFallbackScreenSize{540, 960};

enum class ScreenMatchMode {
  MatchWidthOrHeight,  // blends the width and height scales by matchWidthOrHeight
  Expand,              // the smaller scale: the canvas holds the whole reference area
};

class Canvas : public Component {
 public:
  Vector2 referenceResolution = kReferenceResolution;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; in between blends the two on a log scale.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Screen pixels per reference unit.
  float scaleFactor() const;
  // The screen in pixels, from the renderer (or the fallback size).
  Vector2 screenSize() const;
  // The canvas's size in reference units.
  Vector2 size() const;

  // Bottom-to-top order of canvases; the UI system keeps it.
  uint64_t registration() const { return registration_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  friend class UiSystem;
  // Sets the canvas rectangle from the screen: centre of the screen, scaled.
  void Drive(const RectTransform& rect) const;
  static float ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);
  float CachedScale(Vector2 screen) const;

  uint64_t registration_ = 0;
  // Looked up once found; the scale is worked out again only when its inputs change.
  mutable Renderer* renderer_ = nullptr;
  mutable Vector2 scaledFor_{-1, -1};
  mutable Vector2 referenceFor_;
  mutable float matchFor_ = -1;
  mutable ScreenMatchMode modeFor_ = ScreenMatchMode::MatchWidthOrHeight;
  mutable float scale_ = 1;
};

}  // namespace engine::ui
