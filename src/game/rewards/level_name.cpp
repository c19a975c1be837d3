/*
 * Shows the stored level as it is on the main menu or when the controller reports the last level,
 * and one less otherwise: 8 becomes "LEVEL 7".
 */
#include "game/rewards/level_name.hpp"

#include <string>

#include "engine/ui/text.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void LevelName::Start() {
  int n = ManagerData::Level();
  GamePlayController* controller = GamePlayController::instance;
  bool lastLevel = controller && controller->isLastLevel;
  if (!isMainMenu && !lastLevel) n -= 1;
  if (TextLevelName) TextLevelName->text = "LEVEL " + std::to_string(n);
}

}  // namespace game
