#include "game/ads/admob_controller.hpp"

#include "engine/core/engine.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void AdmobController::Awake() {
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
}

void AdmobController::CheckInterStartShow() {
  if (ManagerData::Level() >= ManagerData::levelStartShowInter()) checkInterStartShow = true;
}

void AdmobController::LoadFirstTimeInGamePlay() {}

void AdmobController::ShowInterstitialAd() {
  auto action = std::move(actionInter);
  actionInter = nullptr;
  if (action) action();
}

}  // namespace game
