/*
 * Computes each rectangle's size and local position from its parent's size, its anchors, pivot and
 * size delta. Reads go through EnsureLayout, which brings the ancestors up to date first and
 * redoes only what their stamps show as changed. Layout setters first catch up with pending
 * changes, then store the new value and pass it on, mostly through Relayout to the visible tree
 * below. The Transform holds the resulting position, and written_ tells this code's own writes
 * from moves made elsewhere. A root with a canvas is sized by that canvas instead.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

// Non-finite layout values would spread through every rectangle below: refuse them.
bool Usable(const RectTransform& r, const char* what, Vector2 v) {
  if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
  Log("RectTransform \"", r.name(), "\": ", what, " (", v.x, ", ", v.y, ") ignored");
  return false;
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  if (!p) return nullptr;
  // The kept answer holds only for the same parent Transform. A parent without a rectangle is
  // searched again each time, so one added later is found.
  if (p == parentTransform_) {
    if (Component* c = parentRect_.Get(); c && !c->isDestroyed()) {
      return static_cast<RectTransform*>(c);
    }
  }
  RectTransform* r = p->gameObject().GetComponent<RectTransform>();
  parentTransform_ = p;
  parentRect_ = r ? r->ref() : Ref<Component>();
  return r;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRect()) {
    // Only the topmost rectangle is asked, so a canvas on a rectangle further down is not
    // returned.
    if (!r->parentRect()) return r->parts().canvas;
  }
  return nullptr;
}

const UiParts& RectTransform::parts() const {
  const auto& components = gameObject().components();
  // Comparing the component pointers in order notices additions, removals and swaps, and spares
  // the casts below while nothing changed.
  bool same = components.size() == partsSeen_.size();
  for (size_t i = 0; same && i < components.size(); ++i)
    same = components[i].get() == partsSeen_[i];
  if (same) return parts_;
  parts_ = {};
  partsSeen_.clear();
  for (const auto& c : components) {
    partsSeen_.push_back(c.get());
    if (auto* g = dynamic_cast<Graphic*>(c.get())) parts_.graphics.push_back(g);
    if (auto* s = dynamic_cast<Selectable*>(c.get())) parts_.selectables.push_back(s);
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) parts_.groups.push_back(g);
    if (auto* k = dynamic_cast<Canvas*>(c.get()); k && !parts_.canvas) parts_.canvas = k;
  }
  return parts_;
}

// Children found once stay found while the same child Transform holds the same live
// rectangle; a child without one is asked again each time.
const std::vector<RectTransform*>& RectTransform::childRects() const {
  // The three lists run parallel to the children by index. A reordered child fails the Transform
  // comparison and is looked up again; children without a rectangle leave a null entry that
  // callers must skip.
  const auto& children = transform().children();
  childRects_.resize(children.size(), nullptr);
  childSeen_.resize(children.size(), nullptr);
  childRefs_.resize(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    Component* known = childRefs_[i].Get();
    if (childSeen_[i] == children[i] && known && !known->isDestroyed()) continue;
    RectTransform* r = children[i]->gameObject().GetComponent<RectTransform>();
    childSeen_[i] = children[i];
    childRefs_[i] = r ? r->ref() : Ref<Component>();
    childRects_[i] = r;
  }
  return childRects_;
}

Vector2 RectTransform::ComputeSize(const RectTransform* parent) const {
  Vector2 ps = parent ? parent->size_ : Vector2{};
  return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

// The anchor point is measured from the parent's pivot, which is the origin of the children's
// local space. In a parent 400 wide with pivot x 0.5, both anchors at 1 give 400 - 200 = 200.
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
  // Remembered so that the next layout does not take this write for a move from outside.
  written_ = local;
}

// Lazy layout: each rectangle remembers the parent and the parent's stamp it was laid
// out against. A changed stamp means the parent's size or pivot changed: lay out again.
// A local position that differs from the one last written was set from outside (a
// world move, a reparent that kept the world position): it becomes the new anchored
// position.
void RectTransform::EnsureLayout() const {
  EnsureLayoutBelow(nullptr);
}

// As EnsureLayout, but the rectangle `laidOut` (the parent, when the caller just brought
// it up to date) is not walked again.
void RectTransform::EnsureLayoutBelow(const RectTransform* laidOut) const {
  const RectTransform* parent = parentRect();
  if (!parent) {
    if (const Canvas* c = parts().canvas) {
      c->Drive(*this);
      return;
    }
  } else if (parent != laidOut) {
    parent->EnsureLayout();
  }
  const uint64_t parentStamp = parent ? parent->stamp_ : 0;
  const Vector3 local = transform().localPosition();
  // On the first layout the position already in the Transform counts as a move, so it is kept and
  // turned into an anchored position.
  const bool moved = !laidOut_ || local != written_;
  const bool parentChanged = !laidOut_ || parent != parentSeen_ || parentStamp != parentStampSeen_;
  if (parentChanged) {
    size_ = ComputeSize(parent);
    parentSeen_ = parent;
    parentStampSeen_ = parentStamp;
    // The new stamp tells the children, at their next layout, that the size they depend on may
    // have changed.
    ++stamp_;
  }
  // A move wins over a changed parent: the local position stays and anchored_ is worked out
  // against the new parent size. With only the parent changed, anchored_ stays and the local
  // position follows.
  if (moved) {
    anchored_ = Vector2{local.x, local.y} - AnchorReference(parent);
    written_ = local;
    laidOut_ = true;
  } else if (parentChanged) {
    WriteLocal(parent);
  }
}

// Callers run EnsureLayout before changing a field. That makes the parent's size current and takes
// over any outside move into anchored_, which WriteLocal would otherwise overwrite.
void RectTransform::Relayout() {
  const RectTransform* parent = parentRect();
  if (!parent && parts().canvas) return;  // the screen drives a canvas
  size_ = ComputeSize(parent);
  ++stamp_;
  WriteLocal(parent);
  for (RectTransform* r : childRects()) {
    if (r) r->LayoutTreeBelow(this);
  }
}

void RectTransform::LayoutSubtree() {
  // Null means that no parent is known to be current, so the start of the walk brings its
  // ancestors up to date itself.
  LayoutTreeBelow(nullptr);
}

// Each rectangle is laid out once, after its parent: the walk never climbs back up.
// Hidden subtrees are left to the lazy layout: they catch up when shown or read.
void RectTransform::LayoutTreeBelow(const RectTransform* laidOut) {
  EnsureLayoutBelow(laidOut);
  for (RectTransform* r : childRects()) {
    if (r && r->gameObject().activeSelf()) r->LayoutTreeBelow(this);
  }
}

Vector2 RectTransform::anchoredPosition() const {
  EnsureLayout();
  return anchored_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (!Usable(*this, "anchor min", v)) return;
  EnsureLayout();
  anchorMin_ = v;
  Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (!Usable(*this, "anchor max", v)) return;
  EnsureLayout();
  anchorMax_ = v;
  Relayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // Both values are checked before either is stored, so a bad one leaves the anchors as they were.
  if (!Usable(*this, "anchor min", min) || !Usable(*this, "anchor max", max)) return;
  EnsureLayout();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
  if (!Usable(*this, "pivot", v)) return;
  EnsureLayout();
  // The anchored position is kept, so the rectangle shifts around its origin. At width 100 with
  // both anchors at one point, going from pivot x 0.5 to 0 changes its span from -50..50 to
  // 0..100.
  pivot_ = v;
  Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (!Usable(*this, "size delta", v)) return;
  EnsureLayout();
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::SetSize(Vector2 size) {
  if (!Usable(*this, "size", size)) return;
  EnsureLayout();
  const RectTransform* parent = parentRect();
  Vector2 ps = parent ? parent->size_ : Vector2{};
  // Solves the size formula for the delta: under a parent 400 wide with anchors 0 and 1, a wanted
  // width of 300 gives -100. The size does not stay fixed then, but follows later changes of the
  // parent.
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
  if (!Usable(*this, "anchored position", position)) return;
  EnsureLayout();
  anchored_ = position;
  // Size and pivot are unchanged, so the stamp stays and the children need no new layout; they
  // move along with the Transform.
  WriteLocal(parentRect());
}

Rect RectTransform::rect() const {
  EnsureLayout();
  // The origin is the pivot, so a 100 x 40 rectangle with a centred pivot is {-50, -20, 100, 40}.
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Vector2 RectTransform::size() const {
  EnsureLayout();
  return size_;
}

float RectTransform::rotation() const {
  float z = transform().localEulerAngles().z;
  // Brings angles above 180 to the negative side, so 350 reads as -10.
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
  // The ancestors' pending positions must be written first, since the world position is converted
  // through them. The second call turns the resulting local position into the anchored one right
  // away.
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
  // rect() has just brought the layout up to date, so the Transform's matrix can be read directly.
  // The corners run from bottom left through top left and top right to bottom right, before any
  // rotation.
  Matrix4x4 m = transform().localToWorldMatrix();
  corners[0] = m.MultiplyPoint({r.x, r.y, 0});
  corners[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
  corners[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
  corners[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

// The upright box around the four corners, so a turned rectangle reports more than its own size: a
// 100 x 100 square at 45 degrees gives about 141 x 141.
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
