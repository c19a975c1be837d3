/*
 * Runs the UI in two passes over the same rectangle trees. The input pass lays out the canvases,
 * gives queued typing to the focused field, then turns pointer events into handler calls on the
 * object hit or its nearest ancestor with a fitting handler. The drawing pass lays out again and
 * draws parents before children. Raycasts collect targets in that drawing order and read them
 * backwards, so what is seen on top is hit first. One PointerEventData carries a press from down
 * to up, with its objects held as Refs because handlers may destroy them.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {
namespace {

// Handlers of kind H on one object: its active and enabled components that implement H.
template <class H>
std::vector<std::pair<Ref<Component>, H*>> HandlersOn(GameObject& object) {
  std::vector<std::pair<Ref<Component>, H*>> out;
  for (const auto& c : object.components()) {
    if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    // The Ref travels with the handler because the bare H pointer cannot tell Execute whether its
    // component still exists.
    if (auto* h = dynamic_cast<H*>(c.get())) out.emplace_back(c->ref(), h);
  }
  return out;
}

// The first object from start up its parents with a handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o;) {
    // An object whose only handlers are disabled counts as having none, so the search moves on to
    // its parent.
    if (!HandlersOn<H>(*o).empty()) return o;
    Transform* p = o->transform().parent();
    o = p ? &p->gameObject() : nullptr;
  }
  return nullptr;
}

// Runs call on every handler of kind H on the object; a handler destroyed by an earlier
// one is skipped.
template <class H, class Call>
void Execute(GameObject* object, Call call) {
  if (!object) return;
  for (auto& [guard, handler] : HandlersOn<H>(*object)) {
    if (guard.Get() && !guard.Get()->isDestroyed()) call(*handler);
  }
}

std::vector<GameObject*> Chain(GameObject* object) {
  std::vector<GameObject*> out;
  for (GameObject* o = object; o;) {
    out.push_back(o);
    Transform* p = o->transform().parent();
    o = p ? &p->gameObject() : nullptr;
  }
  return out;
}

struct Target {
  Graphic* graphic;
  Matrix4x4 localToWorld;
};

// Groups on one object, as they are met walking up: the first that does not block says
// no, the first that ignores its parents ends the walk.
bool GroupsOnObjectAllow(const UiParts& parts, bool fromAbove) {
  // CollectTargets walks down while the rule reads upwards, so the parents' answer comes in as
  // fromAbove and this object's groups can overrule it. Under a parent group that does not block,
  // fromAbove is false, yet a child group that blocks and ignores its parents returns true.
  for (CanvasGroup* g : parts.groups) {
    if (g->isDestroyed() || !g->enabled()) continue;
    if (!g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) return true;
  }
  return fromAbove;
}

Matrix4x4 LocalMatrix(const Transform& t) {
  return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

// Graphics of a canvas that the pointer may hit, in drawing order, with their matrices.
void CollectTargets(const RectTransform& rect, const Matrix4x4& localToWorld, bool allowed,
                    std::vector<Target>& out) {
  const GameObject& object = rect.gameObject();
  if (!object.activeSelf() || object.isDestroyed()) return;
  const UiParts& parts = rect.parts();
  allowed = GroupsOnObjectAllow(parts, allowed);
  for (Graphic* g : parts.graphics) {
    if (allowed && !g->isDestroyed() && g->enabled() && g->raycastTarget) {
      out.push_back({g, localToWorld});
    }
  }
  // Children are visited even when allowed is false, since a group further down can ignore its
  // parents and let the pointer in again.
  for (RectTransform* child : rect.childRects()) {
    if (child) {
      CollectTargets(*child, localToWorld * LocalMatrix(child->transform()), allowed, out);
    }
  }
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Of(const Engine& engine) {
  return engine.GetSystem<UiSystem>();
}

// ---- canvases ------------------------------------------------------------------

void UiSystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // Numbers are not reused, so a canvas that leaves and registers again goes above others of the
  // same sortingOrder.
  canvas.registration_ = ++nextRegistration_;
  canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UiSystem::OnComponentDestroyed(Component& component) {
  // canvases_ and focused_ hold plain pointers, so a destroyed component must be taken out here or
  // the next frame would follow a dangling one.
  if (auto* c = dynamic_cast<Canvas*>(&component)) Unregister(*c);
  if (&component == static_cast<Component*>(focused_)) focused_ = nullptr;
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_) {
    // A canvas under another rectangle is part of that tree, not a root of its own.
    auto* rt = c->GetComponent<RectTransform>();
    if (c->isActiveAndEnabled() && rt && !rt->parentRect()) out.push_back(c);
  }
  // Canvases registered as 1, 2, 3 with sorting orders 1, 0, 1 come out as 2, 1, 3; the last is
  // drawn on top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->registration() < b->registration();
  });
  return out;
}

void UiSystem::LayoutAll() {
  for (Canvas* c : SortedCanvases()) {
    if (auto* rt = c->GetComponent<RectTransform>()) rt->LayoutSubtree();
  }
}

// ---- raycasts ------------------------------------------------------------------

Graphic* UiSystem::Raycast(Vector2 screenPoint) const {
  std::vector<Canvas*> canvases = SortedCanvases();
  std::vector<Target> targets;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const RectTransform* root = (*it)->GetComponent<RectTransform>();
    if (!root) continue;
    targets.clear();
    CollectTargets(*root, root->localToWorldMatrix(), true, targets);
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
      if (t->graphic->Raycast(screenPoint, t->localToWorld)) return t->graphic;
    }
  }
  return nullptr;
}

bool UiSystem::IsOnTop(const RectTransform& rect) const {
  const Graphic* hit = Raycast(rect.worldRect().center());
  // Only the centre is tested: a rectangle covered elsewhere still counts as on top.
  return hit && hit->transform().IsChildOf(rect.transform());
}

GameObject* UiSystem::RaycastObject(Vector2 position) {
  Graphic* g = Raycast(position);
  GameObject* hit = g ? &g->gameObject() : nullptr;
  pointer_.pointerCurrentRaycast = hit ? hit->ref() : Ref<GameObject>();
  return hit;
}

bool UiSystem::IsPointerOverUi() const {
  return pointer_.pointerCurrentRaycast.Get() != nullptr;
}

// ---- pointer -------------------------------------------------------------------

void UiSystem::ProcessInput() {
  // Layout comes first so that the raycasts below test up-to-date rectangles.
  LayoutAll();
  Input* input = Input::Of(engine_);
  if (input) {
    // This frame's typing follows what was queued here directly.
    for (const TextEdit& t : input->typed()) {
      if (t.kind == TextEdit::Kind::Text) {
        QueueText(t.text);
      } else {
        QueueEditKey(t.kind == TextEdit::Kind::Backspace ? EditKey::Backspace : EditKey::Submit);
      }
    }
  }
  // Typing goes in before the pointer events, so text arriving in the same frame as a tap
  // elsewhere still reaches the field that had the focus.
  ApplyEdits();
  if (input) {
    for (const PointerEvent& e : input->pointerEvents())
      HandlePointer(e);
  }
}

void UiSystem::HandlePointer(const PointerEvent& event) {
  switch (event.phase) {
    case PointerEvent::Phase::Down:
      // The old press gets its full release at the last known position, a click included if it
      // still qualifies, before the new press overwrites its data.
      if (pressed_) PointerUp(pointer_.position);  // a lost release: end the old press
      PointerDown(event.position);
      break;
    case PointerEvent::Phase::Drag:
      if (pressed_) PointerDrag(event.position);
      break;
    case PointerEvent::Phase::Up:
      if (pressed_) PointerUp(event.position);
      break;
  }
}

// Exits for the objects no longer under the pointer, then enters for the new ones.
void UiSystem::UpdateHover(GameObject* hit) {
  // Ancestors count as hovered too: moving from a label to the button that holds it exits the
  // label alone, as the button is in both chains. A null hit gives an empty chain and so exits
  // everything.
  std::vector<GameObject*> now = Chain(hit);
  std::vector<Ref<GameObject>> old = std::move(hovered_);
  hovered_.clear();
  for (const Ref<GameObject>& r : old) {
    GameObject* o = r.Get();
    if (o && std::find(now.begin(), now.end(), o) == now.end()) {
      Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
  }
  for (GameObject* o : now) {
    bool was =
        std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.Get() == o; });
    if (!was) {
      Execute<IPointerEnterHandler>(o,
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
    hovered_.push_back(o->ref());
  }
  pointer_.pointerEnter = hit ? hit->ref() : Ref<GameObject>();
}

void UiSystem::PointerDown(Vector2 position) {
  PointerEventData& d = pointer_;
  pressed_ = true;
  d.delta = position - d.position;
  d.position = position;
  d.pressPosition = position;
  d.pressEventCamera = nullptr;  // overlay canvases
  d.enterEventCamera = nullptr;
  d.eligibleForClick = true;
  d.dragging = false;
  GameObject* hit = RaycastObject(position);
  UpdateHover(hit);

  GameObject* downHandler = FindHandler<IPointerDownHandler>(hit);
  // A down handler anywhere up the chain takes the press before a click handler, even a nearer
  // one. The fallback lets objects that only handle clicks be pressed.
  GameObject* press = downHandler ? downHandler : FindHandler<IPointerClickHandler>(hit);
  if (focused_ && (!press || press != &focused_->gameObject())) focused_->DeactivateInputField();

  double now = engine_.time().unscaledTime;
  // Time runs from press to press on the same object: with multiClickTime 0.3, presses at 1.0, 1.2
  // and 1.6 s count 1, 2 and 1.
  bool again = press && lastClick_.Get() == press && now - d.clickTime < multiClickTime;
  d.clickCount = again ? d.clickCount + 1 : 1;
  d.clickTime = now;
  lastClick_ = press ? press->ref() : Ref<GameObject>();

  d.pointerPress = press ? press->ref() : Ref<GameObject>();
  d.rawPointerPress = hit ? hit->ref() : Ref<GameObject>();
  // The drag target is chosen at the press and kept for the whole gesture, so a drag carries on
  // after the pointer leaves the object.
  GameObject* drag = FindHandler<IDragHandler>(hit);
  d.pointerDrag = drag ? drag->ref() : Ref<GameObject>();
  Execute<IPointerDownHandler>(downHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiSystem::PointerDrag(Vector2 position) {
  PointerEventData& d = pointer_;
  d.delta = position - d.position;
  d.position = position;
  UpdateHover(RaycastObject(position));
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  // Compared as squares: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and starts
  // the drag. OnBeginDrag still sees dragging as false, and the same event goes on to OnDrag.
  if (!d.dragging && (position - d.pressPosition).sqrMagnitude() >= dragThreshold * dragThreshold) {
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  // Dragging something else than what took the press cancels that press.
  GameObject* press = d.pointerPress.Get();
  if (press && press != drag) {
    // Sent here because pointerPress is emptied below, so PointerUp will not tell this object;
    // without it a button would stay held while the list around it is dragged.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = {};
    d.rawPointerPress = {};
  }
  // Read again, since a handler just called may have destroyed the target.
  if (d.pointerDrag.Get()) {
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void UiSystem::PointerUp(Vector2 position) {
  PointerEventData& d = pointer_;
  pressed_ = false;
  d.delta = position - d.position;
  d.position = position;
  GameObject* hit = RaycastObject(position);
  GameObject* press = d.pointerPress.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickHandler = FindHandler<IPointerClickHandler>(hit);
  // A click needs the release to land on the object that took the press. Handlers hear up, then
  // click, then the end of a drag.
  if (press && press == clickHandler && d.eligibleForClick && !press->isDestroyed()) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging) {
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  // The gesture's objects are dropped, but position, clickTime and lastClick_ stay for the next
  // press's delta and click count.
  d.eligibleForClick = false;
  d.pointerPress = {};
  d.rawPointerPress = {};
  d.pointerDrag = {};
  d.dragging = false;
  UpdateHover(nullptr);  // a finger that lifts is over nothing
  pointer_.pointerCurrentRaycast = {};
}

// ---- typing --------------------------------------------------------------------

void UiSystem::QueueText(std::string utf8) {
  edits_.emplace_back(std::move(utf8));
}

void UiSystem::QueueEditKey(EditKey key) {
  edits_.emplace_back(key);
}

void UiSystem::SetFocus(InputField* field) {
  // A field that is not interactable is refused and the present focus stays; null clears the
  // focus.
  if (focused_ == field || (field && !field->IsInteractable())) return;
  InputField* old = focused_;
  // Set before either call below, so a nested SetFocus for the same field returns at the first
  // test instead of recursing.
  focused_ = field;
  if (old) old->DeactivateInputField();
  if (field && !field->isFocused()) field->ActivateInputField();
}

void UiSystem::ApplyEdits() {
  // The queue is taken out first, so edits queued while these are applied wait for the next call.
  auto edits = std::move(edits_);
  edits_.clear();
  for (const auto& e : edits) {
    // Asked anew for each edit, as an earlier one may have moved the focus; edits that find no
    // field are dropped.
    InputField* f = focused_;
    if (!f) continue;
    if (const auto* text = std::get_if<std::string>(&e)) {
      f->Append(*text);
    } else if (std::get<EditKey>(e) == EditKey::Backspace) {
      f->Backspace();
    } else {
      f->Submit();
    }
  }
}

// ---- drawing -------------------------------------------------------------------

void UiSystem::Render() {
  graphicsDrawn_ = 0;
  Renderer* renderer = Renderer::Of(engine_);
  if (!renderer) return;
  // Laid out again because handlers run since the input step may have changed rectangles.
  LayoutAll();
  DrawContext context;
  context.overlay = &renderer->overlay();
  context.renderer = renderer;
  context.time = engine_.time().unscaledTime;
  for (Canvas* c : SortedCanvases()) {
    const RectTransform* root = c->GetComponent<RectTransform>();
    if (!root) continue;
    context.localToWorld = root->localToWorldMatrix();
    DrawTree(*root, context);
  }
  renderer->overlay().SetClip(std::nullopt);
}

void UiSystem::DrawTree(const RectTransform& rect, const DrawContext& parent) {
  const GameObject& object = rect.gameObject();
  if (!object.activeSelf() || object.isDestroyed()) return;
  const UiParts& parts = rect.parts();
  DrawContext context = parent;
  for (CanvasGroup* g : parts.groups) {
    if (g->isDestroyed() || !g->enabled()) continue;
    float a = mathf::Clamp01(g->alpha);
    // Alphas multiply down the tree: 0.5 above and 0.5 here give 0.25, while a group that ignores
    // its parents starts afresh at 0.5.
    context.alpha = g->ignoreParentGroups ? a : context.alpha * a;
  }
  for (Selectable* s : parts.selectables) {
    if (s->isDestroyed() || !s->isActiveAndEnabled()) continue;
    // Must run before the graphics are drawn, or they would show the previous state.
    s->UpdateVisuals();
    float f = s->visualScale();
    if (f != 1) {
      // Scale what follows about the control's pivot on the screen.
      Vector3 p = context.localToWorld.MultiplyPoint({0, 0, 0});
      Vector2 pivot = context.Map({p.x, p.y});
      // The pivot was mapped with the old scale and offset, so both change only now. With offset
      // 0, pivot 100 and f 0.9 the new offset is (0 - 100) * 0.9 + 100 = 10. Pressed controls
      // inside each other multiply their scales.
      context.visualOffset = (context.visualOffset - pivot) * f + pivot;
      context.visualScale *= f;
    }
  }
  for (Graphic* g : parts.graphics) {
    if (g->isDestroyed() || !g->enabled()) continue;
    g->Draw(context);
    ++graphicsDrawn_;
  }
  for (RectTransform* child : rect.childRects()) {
    if (!child) continue;
    DrawContext inner = context;
    inner.localToWorld = context.localToWorld * LocalMatrix(child->transform());
    DrawTree(*child, inner);
  }
  // Drawn with this object's own context, so it shares the control's alpha and press scale.
  for (Selectable* s : parts.selectables) {
    if (!s->isDestroyed() && s->isActiveAndEnabled()) s->DrawOverChildren(context);
  }
}

}  // namespace engine::ui
