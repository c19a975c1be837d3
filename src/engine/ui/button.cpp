#include "engine/ui/button.hpp"

namespace engine::ui {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  Press();
}

}  // namespace engine::ui
