/*
 * Shows a text popup that rises and then hides, reusing one copy of the template. ShowPopup gets
 * the copy from PopupUnder, fills and places it, and the end of the rise hides it and clears
 * isShowing. Requests made while a popup is up are dropped, not queued.
 */
#include "game/effects/popup_effect.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace game {

using engine::ui::RectTransform;

RectTransform* PopupEffect::PopupUnder(RectTransform& parent) {
  // A surviving popup is moved to the new parent, so one copy serves different parents in turn.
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
    // Without this, each failed call would leave another unusable copy under the parent.
    if (copy) engine().Destroy(*copy);
    return nullptr;
  }
  spawnPopup_ = popup->ref<RectTransform>();
  return popup;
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
  // The tween's target is a fixed position, so a reused popup left at the end of its last rise
  // would otherwise not move.
  popup->SetAnchoredPosition({0, 0});
  popup->gameObject().SetActive(true);
  engine::Trace::Emit("popup", engine::json::Value::Object({{"text", txtPopup}}));
  // The callback holds a handle because the component may be gone when the rise ends.
  auto self = ref<PopupEffect>();
  engine::tween::MoveAnchored(*popup, kRise, kRiseSeconds).OnComplete([self] {
    PopupEffect* effect = self.Get();
    if (!effect) return;
    if (RectTransform* shown = effect->spawnPopup_.Get()) shown->gameObject().SetActive(false);
    effect->isShowing = false;
  });
}

}  // namespace game
