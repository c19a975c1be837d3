#pragma once
// The one way into advertising. Until an ad service is attached no interstitial is
// ever loaded, so each request hands its follow-up action back at once.
#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace game {

class AdmobController : public engine::Component, public engine::SharedInstance<AdmobController> {
 public:
  bool checkInterStartShow = false;
  std::function<void()> actionInter;
  std::string adInterPosition;

  void Awake() override;
  void CheckInterStartShow();
  void LoadFirstTimeInGamePlay();
  // Calls actionInter exactly once, then forgets it.
  void ShowInterstitialAd();
};

}  // namespace game
