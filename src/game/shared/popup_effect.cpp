/*
 * Shows a short text that rises from a UI element and then hides it. ShowPopup gets the popup
 * object from PopupUnder, places it with the shift from IntoScreen and starts a tween whose
 * completion hides the object and clears isShowing. The object outlives each showing, so
 * isShowing, not the object's existence, marks a rise in progress.
 */
#include "game/shared/popup_effect.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace game {

using engine::ui::RectTransform;

RectTransform* PopupEffect::PopupUnder(RectTransform& parent) {
  if (RectTransform* popup = spawnPopup_.Get()) {
    popup->transform().SetParent(&parent.transform());
    popup->transform().SetAsLastSibling();
    return popup;
  }
  if (!popupEffect) {
    engine::Log("PopupEffect on '", name(), "': no popup template; no popup shown");
    return nullptr;
  }
  engine::GameObject* copy = engine().Instantiate(popupEffect, &parent.transform());
  RectTransform* popup = copy ? copy->GetComponent<RectTransform>() : nullptr;
  if (!popup) {
    engine::Log("PopupEffect on '", name(), "': the popup template has no UI rectangle");
    // Without this each failed request would leave another unusable copy under the parent.
    if (copy) engine().Destroy(*copy);
    return nullptr;
  }
  // Stored only once the copy has proved usable, so a failed attempt is tried afresh on the next
  // request.
  spawnPopup_ = popup->ref<RectTransform>();
  return popup;
}

// The shift, in the popup's own units, that keeps it on its canvas from where it starts to
// the top of its rise; none when it fits or has no canvas.
engine::Vector2 PopupEffect::IntoScreen(const RectTransform& popup) {
  engine::ui::Canvas* canvas = popup.canvas();
  auto* screenRect = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
  const engine::Vector2 size = popup.size();
  // The sizes are divisors below, so an empty rectangle gets no shift.
  if (!screenRect || size.x <= 0 || size.y <= 0) return {};
  const engine::ui::Rect screen = screenRect->worldRect();
  const engine::ui::Rect at = popup.worldRect();
  // World units per popup unit: 200 units drawn 100 wide give 0.5, and a rise of 150 then covers
  // 75 in the world.
  const engine::Vector2 perUnit{at.width / size.x, at.height / size.y};
  auto shift = [](float low, float high, float screenLow, float screenHigh) {
    // A range longer than the screen stays put. A shorter one can cross only one edge: 950 to 1150
    // on a screen of 0 to 1000 moves by -150.
    if (high - low > screenHigh - screenLow) return 0.0f;
    if (low < screenLow) return screenLow - low;
    if (high > screenHigh) return screenHigh - high;
    return 0.0f;
  };
  const float riseTop = at.y + at.height + kRise.y * perUnit.y;
  const float dx = shift(at.x, at.x + at.width, screen.x, screen.x + screen.width);
  const float dy = shift(at.y, riseTop, screen.y, screen.y + screen.height);
  return {dx / perUnit.x, dy / perUnit.y};
}

void PopupEffect::ShowPopup(RectTransform& parent, const std::string& txtPopup) {
  // The popup dies with a parent that goes; then the slot is free again.
  if (isShowing && spawnPopup_) return;
  RectTransform* popup = PopupUnder(parent);
  if (!popup) return;
  isShowing = true;
  if (auto* label = popup->gameObject().GetComponentInChildren<engine::ui::Text>(true)) {
    label->text = txtPopup;
  }
  popup->SetPosition(parent.position());
  popup->SetAnchoredPosition({0, 0});
  // Measured only after the popup sits at its start, since IntoScreen reads its current world
  // rectangle. That start is anchored position zero, so the shift is also the new anchored
  // position.
  const engine::Vector2 inside = IntoScreen(*popup);
  popup->SetAnchoredPosition(inside);
  popup->gameObject().SetActive(true);
  engine::Trace::Emit("popup", engine::json::Value::Object({{"text", txtPopup}}));
  // The tween may outlast this component, so the callback holds a handle and looks it up again
  // instead of capturing this.
  auto self = ref<PopupEffect>();
  engine::tween::MoveAnchored(*popup, inside + kRise, kRiseSeconds).OnComplete([self] {
    PopupEffect* effect = self.Get();
    if (!effect) return;
    if (RectTransform* shown = effect->spawnPopup_.Get()) shown->gameObject().SetActive(false);
    effect->isShowing = false;
  });
}

}  // namespace game
