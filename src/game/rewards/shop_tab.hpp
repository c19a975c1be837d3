#pragma once
// One rarity tab of the shop: its header (name and picture), its container of cells,
// the locked cells that a random unlock draws from, and the price of one.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ShopController;
class ShopItem;

class ShopTab : public engine::Component {
 public:
  PlayerPrefsManager::TypePlayer typePlayer = PlayerPrefsManager::TypePlayer::Common;
  std::vector<ShopItem*> ListCashUnLockRandom;
  std::vector<ShopItem*> ListItem;
  ShopController* shopController = nullptr;
  engine::Color textColor = engine::Color::white();
  engine::ui::Text* textNameTab = nullptr;
  engine::Sprite DeActiveTab;
  ShopItem* shopItem = nullptr;
  engine::GameObject* ItemsParent = nullptr;
  engine::ui::Image* imgTab = nullptr;
  float unlockCashRandomValue = 0;
  int countItemsUnlocked = 0;
  int AmountItems = 0;

  void Awake() override;
  void OnEnable() override;

  // The tab's press.
  void ActiveTab();
  void ChangeColorNameTab(engine::Color color);
  // Every cell: countPress 0 and SetSelected().
  void ResetPress();
};

}  // namespace game
