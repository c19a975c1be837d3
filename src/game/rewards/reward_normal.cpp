/*
 * Locks the reward area's controls in one call; null pointers are skipped, so each is optional.
 */
#include "game/rewards/reward_normal.hpp"

#include "engine/ui/button.hpp"

namespace game {

void RewardNormal::DisableButton() {
  if (spinController) spinController->SetEnabled(false);
  for (engine::ui::Button* button : {ButtonNextLevel, Spin, WatchVideo}) {
    if (button) button->interactable = false;
  }
}

}  // namespace game
