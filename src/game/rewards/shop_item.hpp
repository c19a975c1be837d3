#pragma once
// One skin cell of the shop: skin (its tab's rarity, its sibling position + 1), shown
// unlocked, locked or awaiting videos, with a selection frame. A tap chooses an owned
// skin (two quick taps on the current one close the shop) or previews an awaiting one.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/render/handles.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ShopController;
class ShopTab;

class ShopItem : public engine::Component {
 public:
  // Two counted taps closer than this close the shop.
  static constexpr double kDoubleTapSeconds = 0.3;

  int id = 0;
  ShopController* shopController = nullptr;
  ShopTab* shopTab = nullptr;
  engine::GameObject* FrameSelected = nullptr;
  engine::ui::Image* Avt = nullptr;
  engine::Sprite UnlockAvt, LockAvt;
  engine::GameObject* BoxWatchVideo = nullptr;
  int amountVideo = 3;
  engine::ui::Text* textAmount = nullptr;
  int videoCheck = 0;
  int countPress = 0;
  bool isUnlocked = false;
  bool isWatchVideo = false;
  int64_t timeGapPress = 0;  // engine::Clock ticks

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickEvent();
  void SetUnlocked();
  void CheckUnlock();
  void SetSelected();
  // Moves the tab's selection frame to this cell.
  void Select();
  void CheckPressUnlocked();
  void CheckPressLockedOnVideo();
  void WatchVideo();
  bool isCanPressClose() const;
  // The cell shows the skin the character wears now.
  bool IsCurrentSkin() const;
};

}  // namespace game
