#include "game/startup/init_game.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/ads/interstitial.hpp"
#include "game/state/date_time.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void InitGame::Awake() {
  // One per run: a second one made while the first is kept goes at once.
  if (instance && instance != this) {
    engine::Log("InitGame: one is kept already; the new one is removed");
    engine().Destroy(gameObject());
    return;
  }
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
}

void InitGame::Start() {
  if (instance != this) return;
  engine().time().vSyncCount = 0;
  engine().time().targetFrameRate = 60;
}

void InitGame::OnApplicationQuit() {
  if (instance != this) return;
  ManagerData::DateTimeStart(DateTime::Now().ToText());
}

void InitGame::InterAdsShowStartGame() {
  ShowInterstitialThen(kInterLevelCompletePanel, [this] { ActionShowInter(); });
}

void InitGame::ActionShowInter() {
  engine::LogDebug("==>Inter show before playing");  // every match start: the file only
}

void InitGame::InterShow() {
  if (isNewSession) {
    isNewSession = false;
  } else {
    InterAdsShowStartGame();
  }
}

}  // namespace game
