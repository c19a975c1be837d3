/*
 * Keeps one skin cell in step with the stored player status and turns taps into choosing,
 * previewing or closing. Awake derives the id and loads the state, SetUnlocked carries it to the
 * pictures and to the tab's random candidates, and OnClickEvent branches on it. The tab's shopItem
 * is the cell holding the selection frame, while the controller's currentId is the skin on show,
 * which during a preview can differ from the stored one.
 */
#include "game/rewards/shop_item.hpp"

#include <algorithm>
#include <string>

#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/rewards/shop_tab.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

using Status = PlayerPrefsManager::Status;

int64_t Now() {
  return engine::Clock::Current().UtcTicks();
}

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void ShopItem::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick.AddListener([this] { OnClickEvent(); });
  }
  id = transform().GetSiblingIndex() + 1;
  timeGapPress = Now();
  if (!shopTab) return;
  // A status stores the id itself: the cell at sibling index 2 has id 3 and is unlocked when 3 is
  // read back.
  isUnlocked = ManagerData::GetPlayerStatus(shopTab->typePlayer, id, Status::Unlocked) == id;
  SetUnlocked();
  // Counted after SetUnlocked, which may have just turned isWatchVideo on.
  if (isUnlocked || isWatchVideo) ++shopTab->countItemsUnlocked;
}

void ShopItem::OnEnable() {
  SetSelected();
}

void ShopItem::OnDisable() {
  // A half-finished double tap must not carry over to the next time the cell is shown.
  countPress = 0;
}

void ShopItem::SetUnlocked() {
  if (!shopTab) return;
  if (isUnlocked) {
    ManagerData::SetPlayerStatus(shopTab->typePlayer, id, Status::Unlocked, id);
    if (Avt) Avt->sprite = UnlockAvt;
    Show(BoxWatchVideo, false);
    return;
  }
  if (ManagerData::GetPlayerStatus(shopTab->typePlayer, id, Status::NewItem) == id) {
    isWatchVideo = true;
  }
  if (Avt) Avt->sprite = LockAvt;
  if (isWatchVideo) {
    Show(BoxWatchVideo, true);
    if (Avt) Avt->sprite = UnlockAvt;
    if (textAmount) textAmount->text = "0/" + std::to_string(amountVideo);
    return;
  }
  // Only cells neither unlocked nor awaiting videos get here. CheckUnlock can repeat the call, so
  // the search keeps a cell from entering the draw twice.
  auto& candidates = shopTab->ListCashUnLockRandom;
  if (std::find(candidates.begin(), candidates.end(), this) == candidates.end()) {
    candidates.push_back(this);
  }
}

void ShopItem::CheckUnlock() {
  if (shopTab) {
    isUnlocked = ManagerData::GetPlayerStatus(shopTab->typePlayer, id, Status::Unlocked) == id;
  }
  SetUnlocked();
}

// Ids repeat from tab to tab, so the stored rarity has to match as well as the id.
bool ShopItem::IsCurrentSkin() const {
  return shopController && shopTab && id == shopController->currentId &&
         NameOf(shopTab->typePlayer) == ManagerData::GetPlayerType(ManagerData::CurrentPlayer());
}

void ShopItem::Select() {
  if (!shopTab) return;
  // The old frame goes off before the new one comes on; in the other order, selecting the same
  // cell again would leave it without a frame.
  if (shopTab->shopItem && shopTab->shopItem->FrameSelected) {
    shopTab->shopItem->FrameSelected->SetActive(false);
  }
  Show(FrameSelected, true);
  shopTab->shopItem = this;
}

void ShopItem::SetSelected() {
  if (IsCurrentSkin()) {
    if (shopTab->shopItem) shopTab->shopItem->countPress = 0;
    Select();
  } else {
    Show(FrameSelected, false);
  }
}

void ShopItem::OnClickEvent() {
  if (!shopController || !shopTab) return;
  ShopController::PlayClick();
  ShopController::ScaleAnimButton(transform());
  if (isUnlocked) {
    shopController->ActiveConfigButtons(false);
    if (!IsCurrentSkin()) {
      shopController->currentId = id;
      ManagerData::CurrentPlayer(id);
      ManagerData::SetPlayerType(shopTab->typePlayer);
      ShopController::SpawnSkin(id, shopTab->typePlayer);
      // Runs after the new id and rarity are stored, because SetSelected compares against them. It
      // also zeroes the counts, so this tap becomes the first of a possible double tap.
      shopTab->ResetPress();
    }
    Select();
    CheckPressUnlocked();
  } else if (isWatchVideo) {
    shopController->ConvertShopItem(this);
    CheckPressLockedOnVideo();
  }
}

bool ShopItem::isCanPressClose() const {
  return Now() - timeGapPress <
         static_cast<int64_t>(kDoubleTapSeconds * engine::Clock::kTicksPerSecond);
}

// The first tap leaves countPress at 1; a second within 0.3 s finds 1 and closes the shop. A
// slower second tap sets the count to 1 again and so starts a new pair.
void ShopItem::CheckPressUnlocked() {
  if (countPress > 1) return;
  if (isCanPressClose()) {
    int before = countPress++;
    if (before == 1) {
      // Select has already made this cell the tab's shopItem, so this clears its own count, which
      // would otherwise stay at 2 and block later taps.
      if (shopTab->shopItem) shopTab->shopItem->countPress = 0;
      shopController->CloseShopPanel();
    }
  } else {
    countPress = 1;
  }
  timeGapPress = Now();
}

void ShopItem::CheckPressLockedOnVideo() {
  if (countPress > 1) return;
  int before = countPress++;
  if (before == 0) {
    if (id != shopController->currentId) {
      // A preview changes currentId and the character but not the stored player, which lets the
      // second tap go back to it.
      shopController->currentId = id;
      ShopController::SpawnSkin(id, shopTab->typePlayer);
    }
    shopController->ActiveButtons(false, false, false, true);
    Select();
    return;
  }
  shopController->ActiveConfigButtons(false);
  shopTab->ResetPress();
  shopController->currentId = ManagerData::CurrentPlayer();
  ShopController::SpawnCurrentSkin();
}

void ShopItem::WatchVideo() {
  if (videoCheck >= amountVideo || !shopController || !shopTab) return;
  ++videoCheck;
  if (textAmount) textAmount->text = std::to_string(videoCheck) + "/" + std::to_string(amountVideo);
  // With amountVideo 3, the first two calls only move the text to 1/3 and 2/3; the third goes on
  // to unlock, and further calls stop at the check on top.
  if (videoCheck != amountVideo) return;
  isUnlocked = true;
  isWatchVideo = false;
  shopController->currentId = id;
  ManagerData::CurrentPlayer(id);
  ManagerData::SetPlayerType(shopTab->typePlayer);
  ManagerData::CountUnlocked(ManagerData::CountUnlocked() + 1);
  ShopController::SpawnSkin(id, shopTab->typePlayer);
  if (auto* analytics = AnalyticsController::instance) {
    analytics->SkinUnlock(AnalyticsController::UnlockType::watch_video, shopTab->typePlayer, id);
  }
  ShopController::PlayUnlock();
  ++shopTab->countItemsUnlocked;
  shopTab->ResetPress();
  shopController->ActiveConfigButtons(false);
  // Writes the Unlocked status and hides the video box, which needs isUnlocked set beforehand.
  SetUnlocked();
}

}  // namespace game
