#include "game/flow/submit_button.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {
namespace {

bool SubmitPressed(const engine::Input& input) {
  using engine::Key;
  return input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Return) ||
         input.GetKeyDown(Key::GamepadA);
}

}  // namespace

void SubmitButton::Update() {
  const engine::Input* input = engine::Input::Of(engine());
  if (!input || !SubmitPressed(*input)) return;
  auto* button = GetComponent<engine::ui::Button>();
  if (!button) return;
  // The key goes where a tap on the button would: nowhere while a screen covers it.
  const auto* ui = engine::ui::UiSystem::Of(engine());
  const auto* rect = GetComponent<engine::ui::RectTransform>();
  if (ui && rect && !ui->IsOnTop(*rect)) return;
  button->Press();
}

}  // namespace game
