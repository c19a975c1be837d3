#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRect()) {
    if (!r->parentRect()) return r->GetComponent<Canvas>();
  }
  return nullptr;
}

Vector2 RectTransform::ComputeSize(const RectTransform* parent) const {
  Vector2 ps = parent ? parent->size_ : Vector2{};
  return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::AnchorReference(const RectTransform* parent) const {
  if (!parent) return {};
  Vector2 ps = parent->size_;
  Vector2 at = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return Mul(ps, at) - Mul(ps, parent->pivot_);
}

void RectTransform::WriteLocal(const RectTransform* parent) const {
  Vector2 p = AnchorReference(parent) + anchored_;
  Vector3 local{p.x, p.y, transform().localPosition().z};
  transform().SetLocalPosition(local);
  written_ = local;
}

// Lazy layout: each rectangle remembers the parent and the parent's stamp it was laid
// out against. A changed stamp means the parent's size or pivot changed: lay out again.
// A local position that differs from the one last written was set from outside (a
// world move, a reparent that kept the world position): it becomes the new anchored
// position.
void RectTransform::EnsureLayout() const {
  const RectTransform* parent = parentRect();
  if (!parent) {
    if (const Canvas* c = GetComponent<Canvas>()) {
      c->Drive(*this);
      return;
    }
  } else {
    parent->EnsureLayout();
  }
  const uint64_t parentStamp = parent ? parent->stamp_ : 0;
  const Vector3 local = transform().localPosition();
  const bool moved = !laidOut_ || local != written_;
  const bool parentChanged = !laidOut_ || parent != parentSeen_ || parentStamp != parentStampSeen_;
  if (parentChanged) {
    size_ = ComputeSize(parent);
    parentSeen_ = parent;
    parentStampSeen_ = parentStamp;
    ++stamp_;
  }
  if (moved) {
    anchored_ = Vector2{local.x, local.y} - AnchorReference(parent);
    written_ = local;
    laidOut_ = true;
  } else if (parentChanged) {
    WriteLocal(parent);
  }
}

void RectTransform::Relayout() {
  const RectTransform* parent = parentRect();
  if (!parent && GetComponent<Canvas>()) return;  // the screen drives a canvas
  size_ = ComputeSize(parent);
  ++stamp_;
  WriteLocal(parent);
  for (Transform* child : transform().children()) {
    if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->LayoutSubtree();
  }
}

void RectTransform::LayoutSubtree() {
  EnsureLayout();
  for (Transform* child : transform().children()) {
    if (auto* r = child->gameObject().GetComponent<RectTransform>()) r->LayoutSubtree();
  }
}

Vector2 RectTransform::anchoredPosition() const {
  EnsureLayout();
  return anchored_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  EnsureLayout();
  anchorMin_ = v;
  Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  EnsureLayout();
  anchorMax_ = v;
  Relayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  EnsureLayout();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
  EnsureLayout();
  pivot_ = v;
  Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  EnsureLayout();
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::SetSize(Vector2 size) {
  EnsureLayout();
  const RectTransform* parent = parentRect();
  Vector2 ps = parent ? parent->size_ : Vector2{};
  sizeDelta_ = size - Mul(ps, anchorMax_ - anchorMin_);
  Relayout();
}

void RectTransform::Stretch() {
  EnsureLayout();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchored_ = {0, 0};
  Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  EnsureLayout();
  anchored_ = position;
  WriteLocal(parentRect());
}

Rect RectTransform::rect() const {
  EnsureLayout();
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Vector2 RectTransform::size() const {
  EnsureLayout();
  return size_;
}

float RectTransform::rotation() const {
  float z = transform().localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

void RectTransform::SetRotation(float degrees) {
  Vector3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, e.y, degrees});
}

Vector2 RectTransform::scale() const {
  Vector3 s = transform().localScale();
  return {s.x, s.y};
}

void RectTransform::SetScale(Vector2 s) {
  transform().SetLocalScale({s.x, s.y, transform().localScale().z});
}

Vector3 RectTransform::position() const {
  EnsureLayout();
  return transform().position();
}

void RectTransform::SetPosition(Vector3 screen) {
  EnsureLayout();
  transform().SetPosition(screen);
  EnsureLayout();
}

Matrix4x4 RectTransform::localToWorldMatrix() const {
  EnsureLayout();
  return transform().localToWorldMatrix();
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  Rect r = rect();
  Matrix4x4 m = transform().localToWorldMatrix();
  corners[0] = m.MultiplyPoint({r.x, r.y, 0});
  corners[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
  corners[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
  corners[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::worldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform& CreateUiObject(Engine& engine, std::string name, Transform* parent) {
  GameObject& object = engine.CreateObject(std::move(name), parent);
  return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
