/*
 * The pointer handlers only record whether the pointer is down and inside; currentState works the
 * state out from those flags on each call. UpdateVisuals writes that state to the target graphic,
 * so a change shows only when it next runs.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"

namespace engine::ui {

void Selectable::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

Graphic* Selectable::targetGraphic() const {
  // Once a target has been set, even to null, the object's own graphic is no longer looked for.
  return targetSet_ ? target_.Get() : GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_ = graphic ? graphic->ref<Graphic>() : Ref<Graphic>();
  targetSet_ = true;
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

SelectionState Selectable::currentState() const {
  // The order is the priority: a control that can't be used shows Disabled even while held.
  // Pressed needs both flags, so sliding off a held control shows Normal, and sliding back on
  // shows Pressed again.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_ && isPointerInside_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
  isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
  isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  isPointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  isPointerInside_ = false;
}

void Selectable::OnDisable() {
  // Clearing both flags keeps the control from coming back pressed or highlighted when it is
  // enabled again.
  isPointerDown_ = false;
  isPointerInside_ = false;
  if (Graphic* g = targetGraphic()) {
    g->tint = Color::white();
    if (auto* image = dynamic_cast<Image*>(g)) image->overrideSprite = {};
  }
}

void Selectable::UpdateVisuals() {
  Graphic* g = targetGraphic();
  if (!g) return;
  SelectionState state = currentState();
  Color tint = Color::white();
  // Both tint and swap start out neutral and are written whatever the transition, which clears
  // what another transition left behind.
  Sprite swap;
  switch (transition) {
    case Transition::None:
      break;
    case Transition::ColorTint:
      tint = state == SelectionState::Disabled      ? colors.disabledColor
             : state == SelectionState::Pressed     ? colors.pressedColor
             : state == SelectionState::Highlighted ? colors.highlightedColor
                                                    : colors.normalColor;
      break;
    case Transition::SpriteSwap:
      swap = state == SelectionState::Disabled      ? spriteState.disabledSprite
             : state == SelectionState::Pressed     ? spriteState.pressedSprite
             : state == SelectionState::Highlighted ? spriteState.highlightedSprite
                                                    : Sprite{};
      break;
  }
  g->tint = tint;
  if (auto* image = dynamic_cast<Image*>(g)) image->overrideSprite = swap;
}

}  // namespace engine::ui
