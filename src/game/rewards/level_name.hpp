#pragma once
// "LEVEL n" for the main screen and the result panels. On a result panel after a win
// the stored level has already moved on, so it shows the one just played.
#include "engine/core/component.hpp"

namespace engine::ui {
class Text;
}

namespace game {

class LevelName : public engine::Component {
 public:
  engine::ui::Text* TextLevelName = nullptr;
  bool isMainMenu = false;

  void Start() override;
};

}  // namespace game
