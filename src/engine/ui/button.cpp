/*
 * Turns a pointer click or a call from code into a trace event followed by the handlers, if
 * interactable.
 */
#include "engine/ui/button.hpp"

#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"

namespace engine::ui {

void Button::Press() {
  if (!IsInteractable()) return;
  Trace::Emit("press", json::Value::Object({{"button", gameObject().name()}}));
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  Press();
}

}  // namespace engine::ui
