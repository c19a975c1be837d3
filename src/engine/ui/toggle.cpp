/*
 * Keeps an on/off value and mirrors it in the graphic's fadeAlpha; clicks go through SetIsOn, so
 * they notify the handlers too.
 */
#include "engine/ui/toggle.hpp"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  // Runs last, so handlers already see the new value and graphic.
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic ? graphic->ref<Graphic>() : Ref<Graphic>();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->fadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
  Selectable::UpdateVisuals();
  ShowGraphic();
}

}  // namespace engine::ui
