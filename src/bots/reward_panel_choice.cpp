#include "bots/reward_panel_choice.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "game/rewards/reward_normal.hpp"
#include "game/rewards/spin_controller.hpp"

namespace bots {
namespace {

// The wheel's own buttons once its spin has been pressed: they do nothing more.
bool SpentWheelButton(engine::GameObject& panel, const engine::ui::Button& button) {
  for (auto* normal : panel.GetComponentsInChildren<game::RewardNormal>(true)) {
    // A missing wheel counts as not spun, so its buttons stay in the draw.
    auto* spin = normal->spinController
                     ? normal->spinController->GetComponent<game::SpinController>()
                     : nullptr;
    bool spun = spin && spin->isClickOneTime;
    if (spun && (&button == normal->Spin || &button == normal->WatchVideo)) return true;
  }
  return false;
}

}  // namespace

bool RewardPanelChoice::Pressable(const engine::ui::Button& button) {
  // The destroyed test comes first so that the other two calls are not made on a destroyed button.
  return !button.isDestroyed() && button.gameObject().activeInHierarchy() &&
         button.IsInteractable();
}

bool RewardPanelChoice::Pressed(const engine::ui::Button& button) const {
  for (const auto& ref : pressed_) {
    if (ref.Get() == &button) return true;
  }
  return false;
}

std::vector<engine::ui::Button*> RewardPanelChoice::Candidates(engine::GameObject& panel) const {
  std::vector<engine::ui::Button*> out;
  for (auto* button : panel.GetComponentsInChildren<engine::ui::Button>()) {
    if (Pressable(*button) && !Pressed(*button) && !SpentWheelButton(panel, *button)) {
      out.push_back(button);
    }
  }
  return out;
}

engine::ui::Button* RewardPanelChoice::Choose(engine::GameObject& panel) {
  std::vector<engine::ui::Button*> candidates = Candidates(panel);
  // Every button tried and the panel still up (a tap that an ad swallowed, an ad that did
  // not show): a person tries them again.
  if (candidates.empty() && !pressed_.empty()) {
    pressed_.clear();
    candidates = Candidates(panel);
  }
  if (candidates.empty()) return nullptr;
  engine::ui::Button* chosen = candidates[random_.Range(0, static_cast<int>(candidates.size()))];
  pressed_.push_back(chosen->ref<engine::ui::Button>());
  return chosen;
}

}  // namespace bots
