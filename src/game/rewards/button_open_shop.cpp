/*
 * A tap runs InterAdsShow, which either opens the shop at once or hands the opening to the ad
 * controller as a callback. Both paths end in OpenShopPanel, which marks the match as in the shop,
 * spawns the skin, switches the camera and swaps the main screen for the panel.
 */
#include "game/rewards/button_open_shop.hpp"

#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void ButtonOpenShop::Awake() {
  if (LightShop) LightShop->SetActive(false);
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick.AddListener([this] { InterAdsShow(); });
  }
}

void ButtonOpenShop::InterAdsShow() {
  AdmobController* ads = AdmobController::instance;
  // Without an ad controller the shop still opens, so the button never depends on ads.
  if (ManagerData::RemoveAds() != 0 || !ads) {
    OpenShopPanel();
    return;
  }
  ads->ActionInter(
      [self = ref<ButtonOpenShop>()] {
        // The button may be gone by the time the callback runs; the ref then yields null and
        // nothing opens.
        if (ButtonOpenShop* button = self.Get()) button->OpenShopPanel();
      },
      "LevelCompletePanel");
}

void ButtonOpenShop::OpenShopPanel() {
  ShopController::PlayClick();
  if (auto* controller = GamePlayController::instance) controller->isInShop = true;
  ShopController::SpawnCurrentSkin();
  if (auto* camera = CameraFollow::instance) camera->CameraInShop();
  if (ShopPanel) ShopPanel->SetActive(true);
  engine::Trace::Emit("panel",
                      engine::json::Value::Object({{"name", "ShopPanel"}, {"shown", true}}));
  if (MainScreen) MainScreen->SetActive(false);
  if (LightShop) LightShop->SetActive(true);
}

}  // namespace game
