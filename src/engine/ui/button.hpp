#pragma once
// A push button: its click handlers run on a tap that starts and ends on it while it is
// interactable. Handlers are added and removed in code by handle.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() { pressedScale = 0.94f; }

  Event<> onClick;

  // A tap in code: runs the handlers unless the button is not interactable.
  void Press();
  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine::ui
