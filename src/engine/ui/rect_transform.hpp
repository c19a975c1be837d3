#pragma once
// The rectangle of a UI object. Anchors (fractions of the parent's rectangle), a pivot,
// the anchored position (of the pivot, from the anchors' reference point) and the size
// delta lay it out in its parent; rotation and scale are the object's Transform values.
// World space of the UI is screen pixels from the bottom-left corner, so the object's
// Transform position is the pivot's screen point. Moving the Transform directly (for
// example to a touch point) is picked up as a new anchored position.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/targets.hpp"

namespace engine {
class Engine;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;

// The UI components of one object, in component order.
struct UiParts {
  std::vector<Graphic*> graphics;
  std::vector<Selectable*> selectables;
  std::vector<CanvasGroup*> groups;
  Canvas* canvas = nullptr;
};

// An axis-aligned rectangle; (x, y) is its corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Edges count as inside.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component, public tween::Anchored {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 position) override;
  // Sets the size delta so the rectangle gets this size with its current anchors.
  void SetSize(Vector2 size);
  // Anchors on the parent's edges, no offsets: the rectangle covers its parent.
  void Stretch();

  // The rectangle in its own space: the pivot is the origin.
  Rect rect() const;
  Vector2 size() const;

  // Rotation about the axis facing the viewer, degrees counter-clockwise; and scale.
  float rotation() const;
  void SetRotation(float degrees);
  Vector2 scale() const;
  void SetScale(Vector2 s);

  // The pivot in screen pixels (z kept from the Transform).
  Vector3 position() const;
  void SetPosition(Vector3 screen);
  Matrix4x4 localToWorldMatrix() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  // The axis-aligned box around the world corners.
  Rect worldRect() const;

  RectTransform* parentRect() const;
  // The canvas this rectangle lies on (its own, for a canvas's root), or null.
  Canvas* canvas() const;

  // Brings this rectangle and everything under it up to date with its parents.
  void LayoutSubtree();

  // This object's UI components, found again whenever its component list changes.
  const UiParts& parts() const;
  // The rectangle of each child in sibling order; null for a child without one.
  const std::vector<RectTransform*>& childRects() const;

  Vector2 GetAnchoredPosition() const override { return anchoredPosition(); }

 private:
  friend class Canvas;

  void EnsureLayout() const;
  void EnsureLayoutBelow(const RectTransform* laidOut) const;
  void LayoutTreeBelow(const RectTransform* laidOut);
  void Relayout();
  void WriteLocal(const RectTransform* parent) const;
  Vector2 AnchorReference(const RectTransform* parent) const;
  Vector2 ComputeSize(const RectTransform* parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};

  // Layout state, brought up to date on every read.
  mutable Vector2 anchored_;
  mutable Vector2 size_;
  mutable Vector3 written_;  // the local position this rectangle last wrote
  mutable const RectTransform* parentSeen_ = nullptr;
  mutable uint64_t parentStampSeen_ = 0;
  mutable uint64_t stamp_ = 1;  // bumps when children must lay out again
  mutable bool laidOut_ = false;
  // The parent's rectangle, as last found under that parent Transform.
  mutable const Transform* parentTransform_ = nullptr;
  mutable Ref<Component> parentRect_;
  mutable UiParts parts_;
  mutable std::vector<const Component*> partsSeen_;
  mutable std::vector<RectTransform*> childRects_;
  mutable std::vector<const Transform*> childSeen_;
  mutable std::vector<Ref<Component>> childRefs_;
};

// A new UI object under parent (a UI object or a canvas), with its rectangle.
RectTransform& CreateUiObject(Engine& engine, std::string name, Transform* parent);

}  // namespace engine::ui
