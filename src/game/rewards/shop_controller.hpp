#pragma once
// The shop panel: the rarity tabs, the four action buttons and their layouts, the
// random unlock with its highlight loop, unlocking by videos and cash for a video.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/handles.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ShopItem;
class ShopTab;
class TotalCash;

class ShopController : public engine::Component, public engine::SharedInstance<ShopController> {
 public:
  static constexpr float kCashForVideo = 200;
  // Seconds between two cells of a tab appearing, and the random highlight's step growth
  // and the wait after each pop.
  static constexpr double kRevealStep = 0.06;
  static constexpr double kRandomStepGrowth = 0.03;
  static constexpr double kPopWait = 0.05;

  engine::Sprite ActiveTab;
  engine::GameObject* ShopPanel = nullptr;
  engine::GameObject* MainScreen = nullptr;
  engine::GameObject* LightShop = nullptr;
  bool isOnRandom = false;
  float timeRandom = 3;
  int currentId = 1;
  engine::ui::Button* UnlockRandomButtonVideo = nullptr;
  engine::Sprite spUnlockRandomButtonVideo;
  engine::ui::Button* UnlockCashRandomButton = nullptr;
  engine::Sprite spUnlockCashRandomButton;
  engine::ui::Button* CashButtonVideo = nullptr;
  engine::Sprite spCashButtonVideo;
  engine::ui::Button* UnlockButtonVideo = nullptr;
  engine::Sprite spButtonGrey;
  engine::ui::Text* textUnlockCashRandomValue = nullptr;
  ShopItem* shopItem = nullptr;
  ShopTab* currentTab = nullptr;
  engine::RoutineHandle co;
  engine::Transform* StartPos = nullptr;
  engine::Transform* parentCash = nullptr;
  TotalCash* totalCash = nullptr;

  void Awake() override;

  // Bound to buttons in the scene.
  void CloseShopPanel();
  void ButtonUnlockVideo();
  void ButtonCashUnLockRandom();
  void ButtonVideoUnlockRandom();
  void ButtonCashVideo();
  void DoCashUnlockRandom();
  void ConvertShopItem(ShopItem* _shopItem);

  void ItemsShopActive(std::vector<ShopItem*>& ListItem, engine::ui::Image* imgTab,
                       engine::GameObject* ItemsParent, ShopTab* shopTab);
  engine::Routine waitActive(std::vector<ShopItem*> ListItem);
  void ActiveConfigButtons(bool isWatchVideo);
  void ActiveButtons(bool button1, bool button2, bool button3, bool button4);
  void SetCashButtonVideoPosition(bool isMiddle);
  void InteractableButton(bool interactable);
  void CheckUnlockButtonInteracteable(ShopTab* shopTab);
  engine::Routine WaitCashUnLockRandom(ShopTab* shopTab, bool isWatchVideo);
  void DoUnlockVideo();
  void DoVideoUnlockRandom();
  void DoRewardCash();

  // The tween pulse of a pressed tab or cell, and the pop of a cell.
  static void ScaleAnimButton(engine::Transform& t);
  static void ItemsAnim(engine::Transform& t);
  static void PlayClick();
  static void PlayUnlock();
  // Puts a skin on the character in the arena.
  static void SpawnSkin(int id, PlayerPrefsManager::TypePlayer typePlayer);
  // The stored skin again, dropping any preview.
  static void SpawnCurrentSkin();
  void RefreshCash();

 private:
  void ShowReward(std::function<void()> action, engine::ui::Button* parent,
                  const std::string& rewardType);
  void UnlockCandidate(ShopTab& shopTab, ShopItem& item);
};

}  // namespace game
