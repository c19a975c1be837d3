#pragma once
// The shop button of the main screen: an interstitial may come first, then the shop
// opens over the arena with the character on its stand and the shop camera.
#include "engine/core/component.hpp"

namespace game {

class ButtonOpenShop : public engine::Component {
 public:
  engine::GameObject* ShopPanel = nullptr;
  engine::GameObject* MainScreen = nullptr;
  engine::GameObject* LightShop = nullptr;

  void Awake() override;
  void InterAdsShow();
  void OpenShopPanel();
};

}  // namespace game
