#pragma once
// How a bot leaves the level-complete panel: it presses one of the buttons shown and
// interactable there, drawn from its own stream, so runs of many matches take every way
// out (cash, spin, video, take, decline). A button pressed once on a panel is not drawn
// again while others are left, nor are the wheel's buttons once the wheel has been spun.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/random.hpp"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace bots {

class RewardPanelChoice {
 public:
  explicit RewardPanelChoice(engine::Random random) : random_(random) {}

  // The buttons of panel a bot may press now, in hierarchy order.
  std::vector<engine::ui::Button*> Candidates(engine::GameObject& panel) const;
  // One of them, or null when there is none; it counts as pressed on this panel. Once
  // every one has been pressed, they may all be drawn again.
  engine::ui::Button* Choose(engine::GameObject& panel);
  // A new panel: every button may be drawn again.
  void NewPanel() { pressed_.clear(); }

  static bool Pressable(const engine::ui::Button& button);

 private:
  bool Pressed(const engine::ui::Button& button) const;

  engine::Random random_;
  std::vector<engine::Ref<engine::ui::Button>> pressed_;
};

}  // namespace bots
