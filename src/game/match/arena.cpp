/*
 * Registers arena objects with the match controller as they wake or start, and switches scenery
 * sets by index. With no controller present, registration is skipped.
 */
#include "game/match/arena.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/match/game_play_controller.hpp"

namespace game {

void Billboard::Awake() {
  id = kSafeId;
}

void Billboard::Start() {
  if (auto* controller = GamePlayController::instance) controller->GetBillBoard(this);
}

void WayPoints::Awake() {
  // Passes the address of this component's list, so the controller sees later changes to it.
  if (auto* controller = GamePlayController::instance) controller->GetWayPoints(&ListWayPoints);
}

void Ground::Start() {
  if (auto* controller = GamePlayController::instance) controller->GetGround(&gameObject());
}

void EviromentController::GetCurrentEnviroment(int index) {
  if (index < 0 || index >= static_cast<int>(ListEnvironment.size())) {
    engine::Log("EviromentController: no scenery ", index);
    return;
  }
  ListEnvironment[index]->SetActive(true);
}

void EviromentController::DeActiveCurrentEnviroment(int curentIndex, int newIndex) {
  // An old index outside the list, such as -1, hides nothing; the new set is still requested.
  if (curentIndex >= 0 && curentIndex < static_cast<int>(ListEnvironment.size())) {
    ListEnvironment[curentIndex]->SetActive(false);
  }
  GetCurrentEnviroment(newIndex);
}

}  // namespace game
