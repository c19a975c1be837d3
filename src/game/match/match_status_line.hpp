#pragma once
// The line at the top of the screen during a match: the level and how many opponents are
// still standing. Shown from the start of play until the match is won or the player's
// character dies.
#include <string>

#include "engine/core/component.hpp"

namespace engine::ui {
class Text;
}

namespace game {

class MatchStatusLine : public engine::Component {
 public:
  engine::ui::Text* label = nullptr;

  // "LEVEL 7  |  3 OPPONENTS LEFT", one opponent in the singular; the level alone while
  // no opponent is on the floor (the tutorial's first screen).
  static std::string LineFor(int level, int opponentsLeft);

  void Start() override;
  void Update() override;

 private:
  void Show(bool shown);
  int shownLevel_ = -1;
  int shownLeft_ = -1;
};

}  // namespace game
