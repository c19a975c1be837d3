/*
 * Fans the settings items out from the main button and folds them back with tweens. Awake
 * subscribes TogglMenu to the button, and Start records the button's position, the origin that the
 * resets and moves share. Each press then flips isExpanded and starts the tweens for the new
 * state, while disabling an open menu skips them and snaps the items home.
 */
#include "game/flow/settings_menu.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/shared/sound_manager.hpp"

namespace game {
namespace {

constexpr float kFullTurn = 360;

// A UI object's world position is its pivot's screen point, laid out first.
engine::Vector3 WorldPosition(engine::Transform& t) {
  if (auto* rect = t.gameObject().GetComponent<engine::ui::RectTransform>())
    return rect->position();
  return t.position();
}

engine::Vector3 At(engine::Vector2 p) {
  return {p.x, p.y, 0};
}

}  // namespace

void SettingsMenu::Awake() {
  if (!mainButton) {
    engine::Log("SettingsMenu on \"", name(), "\": no main button; the menu never opens");
    return;
  }
  // OnDestroy reaches the button through this reference, not through mainButton, and skips the
  // removal when it yields null.
  bound_ = mainButton->ref<engine::ui::Button>();
  toggle_ = mainButton->onClick.AddListener([this] { TogglMenu(); });
}

void SettingsMenu::OnDestroy() {
  if (engine::ui::Button* button = bound_.Get()) button->onClick.RemoveListener(toggle_);
}

void SettingsMenu::Start() {
  if (!mainButton) return;
  engine::Vector3 p = WorldPosition(mainButton->transform());
  mainButtonPosition = {p.x, p.y};
  // As the last sibling the button draws over the items, which ResetPosition stacks at the same
  // point.
  mainButton->transform().SetAsLastSibling();
  ResetPosition();
}

void SettingsMenu::OnDisable() {
  if (isExpanded) ResetPosition();
}

void SettingsMenu::ResetPosition() {
  isExpanded = false;
  for (SettingsMenuItems* item : menuItems) {
    if (item && item->trans) item->trans->SetPosition(At(mainButtonPosition));
  }
}

void SettingsMenu::TogglMenu() {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
  isExpanded = !isExpanded;
  for (size_t i = 0; i < menuItems.size(); ++i) {
    SettingsMenuItems* item = menuItems[i];
    if (!item || !item->trans) continue;
    if (isExpanded) {
      // The factor i + 1 keeps the first item off the button: with the button at (50, 900) and
      // spacing (0, -100), item 0 goes to (50, 800) and item 1 to (50, 700). A null entry still
      // uses up its slot.
      engine::Vector2 to = mainButtonPosition + spacing * static_cast<float>(i + 1);
      engine::tween::Move(*item->trans, At(to), expandDuration).SetEase(expandEase);
      // Opening restarts the fade from fully transparent, while folding fades from whatever alpha
      // the image has.
      if (item->img) engine::tween::Fade(*item->img, 1, expandFadedDuration).From(0.0f);
    } else {
      engine::tween::Move(*item->trans, At(mainButtonPosition), collapseDuration)
          .SetEase(collapseEase);
      if (item->img) engine::tween::Fade(*item->img, 0, collapseFadedDuration);
    }
  }
  if (mainButton) {
    engine::tween::RotateLocalEuler(mainButton->transform(), {0, 0, kFullTurn}, rotationDuration)
        .SetEase(rotationEase);
  }
}

}  // namespace game
