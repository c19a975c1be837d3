/*
 * Keeps its object across scene loads, sets the frame pacing, stores the time on quit and passes
 * on requests for an interstitial ad, apart from one made while isNewSession is set.
 */
#include "game/flow/init_game.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/state/date_time.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void InitGame::Awake() {
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
}

void InitGame::Start() {
  engine().time().vSyncCount = 0;
  engine().time().targetFrameRate = 60;
}

void InitGame::OnApplicationQuit() {
  ManagerData::DateTimeStart(DateTime::Now().ToText());
}

void InitGame::InterAdsShowStartGame() {
  AdmobController* ads = AdmobController::instance;
  // With ads removed or no controller, the follow-up runs at once instead of being lost.
  if (ManagerData::RemoveAds() != 0 || !ads) {
    ActionShowInter();
    return;
  }
  // Set before the ad is requested, so the follow-up is in place when it shows.
  ads->actionInter = [this] { ActionShowInter(); };
  ads->adInterPosition = "LevelCompletePanel";
  ads->ShowInterstitialAd();
}

void InitGame::ActionShowInter() {
  engine::Log("==>Inter show before playing");
}

void InitGame::InterShow() {
  if (isNewSession) {
    isNewSession = false;
  } else {
    InterAdsShowStartGame();
  }
}

}  // namespace game
