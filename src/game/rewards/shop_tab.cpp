/*
 * Opens a tab through the shared ShopController, either on a press or when the tab of the worn
 * skin is enabled. Both paths call ItemsShopActive before ActiveConfigButtons, which reads the
 * currentTab set by the first call.
 */
#include "game/rewards/shop_tab.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/rewards/shop_item.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void ShopTab::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick.AddListener([this] { ActiveTab(); });
  }
  // The first cell stands in as the selected one until a Select replaces it.
  shopItem = ListItem.empty() ? nullptr : ListItem.front();
}

void ShopTab::OnEnable() {
  if (!shopController) return;
  // Only the tab whose rarity matches the worn skin opens by itself; the others wait for a press.
  if (NameOf(typePlayer) != ManagerData::GetPlayerType(ManagerData::CurrentPlayer())) return;
  shopController->ItemsShopActive(ListItem, imgTab, ItemsParent, this);
  shopController->ActiveConfigButtons(false);
}

void ShopTab::ActiveTab() {
  if (!shopController) return;
  ShopController::PlayClick();
  shopController->ItemsShopActive(ListItem, imgTab, ItemsParent, this);
  ShopController::ScaleAnimButton(transform());
  shopController->ActiveConfigButtons(false);
}

void ShopTab::ChangeColorNameTab(engine::Color color) {
  if (textNameTab) textNameTab->color = color;
}

void ShopTab::ResetPress() {
  for (ShopItem* item : ListItem) {
    item->countPress = 0;
    // Also redraws each frame, so cells other than the current skin lose theirs.
    item->SetSelected();
  }
}

}  // namespace game
