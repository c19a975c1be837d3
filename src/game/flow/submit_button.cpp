/*
 * Polls the three keys each frame and passes a new press to the Button on the same object; without
 * an input or a button nothing happens.
 */
#include "game/flow/submit_button.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"

namespace game {

void SubmitButton::Update() {
  const engine::Input* input = engine::Input::Of(engine());
  if (!input) return;
  using engine::Key;
  if (!input->GetKeyDown(Key::Space) && !input->GetKeyDown(Key::Return) &&
      !input->GetKeyDown(Key::GamepadA)) {
    return;
  }
  if (auto* button = GetComponent<engine::ui::Button>()) button->Press();
}

}  // namespace game
