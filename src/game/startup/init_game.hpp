#pragma once
// Start-up settings, the start-of-match interstitial and the time stamp at quit.
// One per app run, kept across scene loads.
#include "engine/core/component.hpp"

namespace game {

class InitGame : public engine::Component, public engine::SharedInstance<InitGame> {
 public:
  bool isNewSession = true;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  void InterAdsShowStartGame();
  void ActionShowInter();
  void InterShow();
};

}  // namespace game
