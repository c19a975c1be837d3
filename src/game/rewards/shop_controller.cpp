/*
 * Runs the skin shop: switching tabs, choosing which action buttons show, paying out video rewards
 * and drawing a random skin. ItemsShopActive sets currentTab, which the button methods and both
 * random unlocks read. The draw is the coroutine WaitCashUnLockRandom; it holds isOnRandom while
 * it runs, which blocks closing the shop and changing tabs, and ends in UnlockCandidate, where the
 * skin is stored, worn and taken off the candidate list. Video rewards go through ShowReward
 * unless ads are removed, in which case they run at once.
 */
#include "game/rewards/shop_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/rewards/cash_effect.hpp"
#include "game/rewards/number_text.hpp"
#include "game/rewards/shop_item.hpp"
#include "game/rewards/shop_tab.hpp"
#include "game/rewards/total_cash.hpp"
#include "game/rewards/wallet.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

using TypePlayer = PlayerPrefsManager::TypePlayer;
using engine::Vector3;

constexpr const char* kPlacement = "Shop";
constexpr const char* kCash = "Cash";
constexpr const char* kPlayer = "Player";
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.1f;
constexpr float kPopFrom = 0.5f;
constexpr float kPopGrowSeconds = 0.12f;
constexpr float kPopSettleSeconds = 0.08f;
constexpr engine::Color kTabNameInactive{1, 1, 1, 1};

void Show(engine::ui::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Interactable state and sprite change together here, so a button never looks grey while it still
// takes clicks, as long as callers do not set one of them alone.
void Paint(engine::ui::Button* button, bool interactable, engine::Sprite normal,
           engine::Sprite grey) {
  if (!button) return;
  button->interactable = interactable;
  if (auto* image = button->GetComponent<engine::ui::Image>()) {
    image->sprite = interactable ? normal : grey;
  }
}

}  // namespace

void ShopController::Awake() {
  SetInstance(this);
  // Written on every start, so the first Rare skin counts as owned even with an empty save.
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 1, PlayerPrefsManager::Status::Unlocked, 1);
  currentId = ManagerData::CurrentPlayer();
  RefreshCash();
}

// ---- sounds, tweens, the character ------------------------------------------------

void ShopController::PlayClick() {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
}

void ShopController::PlayUnlock() {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxUnlockSkin);
}

void ShopController::ScaleAnimButton(engine::Transform& t) {
  engine::tween::Scale(t, kPulseScale, kPulseSeconds).OnComplete([&t] {
    engine::tween::Scale(t, 1.0f, kPulseSeconds);
  });
}

void ShopController::ItemsAnim(engine::Transform& t) {
  // The draw may pop an item again soon after; without the kill, an older scale tween would fight
  // the new one. The pop runs from 0.5 to 1.1 in 0.12 s and settles at 1 in 0.08 s.
  engine::tween::KillAll(t.gameObject());
  t.SetLocalScale(Vector3::one() * kPopFrom);
  engine::tween::Scale(t, kPulseScale, kPopGrowSeconds).OnComplete([&t] {
    engine::tween::Scale(t, 1.0f, kPopSettleSeconds);
  });
}

void ShopController::SpawnSkin(int id, TypePlayer typePlayer) {
  if (auto* controller = GamePlayController::instance) {
    controller->SpawnPlayer(id, std::string(NameOf(typePlayer)));
  }
}

void ShopController::SpawnCurrentSkin() {
  int id = ManagerData::CurrentPlayer();
  if (auto* controller = GamePlayController::instance) {
    controller->SpawnPlayer(id, ManagerData::GetPlayerType(id));
  }
}

void ShopController::RefreshCash() {
  if (totalCash) totalCash->CalculatorCash();
}

// ---- opening tabs, closing -----------------------------------------------------------

void ShopController::CloseShopPanel() {
  // A running draw may have taken its price already and still has a skin to hand out, so the shop
  // stays open until it ends.
  if (isOnRandom) return;
  PlayClick();
  if (auto* controller = GamePlayController::instance) controller->isInShop = false;
  // Goes back to the stored skin, so a character that was only previewed does not follow the
  // player out of the shop.
  currentId = ManagerData::CurrentPlayer();
  SpawnCurrentSkin();
  if (auto* camera = CameraFollow::instance) camera->CameraStart();
  if (ShopPanel) ShopPanel->SetActive(false);
  engine::Trace::Emit("panel",
                      engine::json::Value::Object({{"name", "ShopPanel"}, {"shown", false}}));
  if (MainScreen) MainScreen->SetActive(true);
  if (LightShop) LightShop->SetActive(false);
}

void ShopController::ItemsShopActive(std::vector<ShopItem*>& ListItem, engine::ui::Image* imgTab,
                                     engine::GameObject* ItemsParent, ShopTab* shopTab) {
  if (!shopTab || shopTab == currentTab || isOnRandom) return;
  if (textUnlockCashRandomValue) {
    textUnlockCashRandomValue->text = NumberText(shopTab->unlockCashRandomValue);
  }
  // The old tab is restored while currentTab still points at it; assigning the new tab first would
  // lose the one to switch off.
  if (currentTab) {
    currentTab->ChangeColorNameTab(kTabNameInactive);
    if (currentTab->imgTab) currentTab->imgTab->sprite = currentTab->DeActiveTab;
    if (currentTab->ItemsParent) currentTab->ItemsParent->SetActive(false);
  }
  currentTab = shopTab;
  shopTab->ChangeColorNameTab(shopTab->textColor);
  if (imgTab) imgTab->sprite = ActiveTab;
  if (ItemsParent) ItemsParent->SetActive(true);
  // A reveal still running for the previous tab must stop first: at its end it clears co, which by
  // then would hold the new reveal's handle.
  if (co) StopCoroutine(co);
  // Hidden first so that waitActive can bring the items in one by one. The list must hold no null
  // entries.
  for (ShopItem* item : ListItem)
    item->gameObject().SetActive(false);
  co = StartCoroutine(waitActive(ListItem));
  if (!shopTab->ListCashUnLockRandom.empty()) {
    // Order matters: this enables all three buttons, then the check greys the cash unlock again if
    // the player cannot pay its price.
    InteractableButton(true);
    CheckUnlockButtonInteracteable(shopTab);
  } else {
    ActiveButtons(false, false, false, false);
  }
}

engine::Routine ShopController::waitActive(std::vector<ShopItem*> ListItem) {
  // Walks its own copy of the list, taken by value, because a reference parameter could outlive
  // what it refers to across the waits.
  for (ShopItem* item : ListItem) {
    co_await engine::WaitForSeconds(kRevealStep);
    item->gameObject().SetActive(true);
    ItemsAnim(item->transform());
  }
  // Clears the handle so that the next tab change does not try to stop a finished coroutine.
  co = {};
}

// ---- the action buttons ----------------------------------------------------------------

void ShopController::ActiveConfigButtons(bool isWatchVideo) {
  if (isWatchVideo) {
    ActiveButtons(false, false, false, true);
    return;
  }
  if (!currentTab) return;
  bool common = currentTab->typePlayer == TypePlayer::Common;
  // The cash unlock shows on each tab that still has locked skins; beside it a Common tab offers
  // the random unlock by video, the others cash by video.
  ActiveButtons(common, true, !common, false);
  // With 8 of 9 skins unlocked the cash video button takes the side place; at 9 of 9 nothing is
  // left to unlock, so it moves to the middle and stands alone.
  if (currentTab->countItemsUnlocked < currentTab->AmountItems) {
    SetCashButtonVideoPosition(false);
  } else {
    SetCashButtonVideoPosition(true);
    ActiveButtons(false, false, true, false);
  }
}

void ShopController::ActiveButtons(bool button1, bool button2, bool button3, bool button4) {
  Show(UnlockRandomButtonVideo, button1);
  Show(UnlockCashRandomButton, button2);
  Show(CashButtonVideo, button3);
  Show(UnlockButtonVideo, button4);
}

void ShopController::SetCashButtonVideoPosition(bool isMiddle) {
  // The places are borrowed from two other buttons. This causes no overlap because no
  // ActiveButtons call here shows the cash video button together with either of them.
  engine::ui::Button* from = isMiddle ? UnlockButtonVideo : UnlockRandomButtonVideo;
  auto* rect =
      CashButtonVideo ? CashButtonVideo->GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* place = from ? from->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (rect && place) rect->SetAnchoredPosition(place->anchoredPosition());
}

void ShopController::InteractableButton(bool interactable) {
  Paint(UnlockCashRandomButton, interactable, spUnlockCashRandomButton, spButtonGrey);
  Paint(CashButtonVideo, interactable, spCashButtonVideo, spButtonGrey);
  Paint(UnlockRandomButtonVideo, interactable, spUnlockRandomButtonVideo, spButtonGrey);
}

void ShopController::CheckUnlockButtonInteracteable(ShopTab* shopTab) {
  if (!shopTab) return;
  // Having exactly the price is enough: 500 in the wallet covers a price of 500.
  bool covered = shopTab->unlockCashRandomValue <= ManagerData::TotalCash();
  Paint(UnlockCashRandomButton, covered, spUnlockCashRandomButton, spButtonGrey);
}

void ShopController::ConvertShopItem(ShopItem* _shopItem) {
  shopItem = _shopItem;
}

void ShopController::ShowReward(std::function<void()> action, engine::ui::Button* parent,
                                const std::string& rewardType) {
  AdmobController* ads = AdmobController::instance;
  if (!ads) return;
  auto* rect = parent ? parent->GetComponent<engine::ui::RectTransform>() : nullptr;
  // The callers' actions capture a bare this, so the handle is checked before they run; if the
  // shop is gone when the ad ends, the reward is skipped.
  ads->ShowRewardAd(
      [self = ref<ShopController>(), action = std::move(action)] {
        if (self.Get()) action();
      },
      rect, kPlacement, rewardType);
}

void ShopController::ButtonUnlockVideo() {
  PlayClick();
  if (ManagerData::RemoveAds() != 0) {
    DoUnlockVideo();
  } else {
    ShowReward([this] { DoUnlockVideo(); }, UnlockButtonVideo, kPlayer);
  }
}

void ShopController::DoUnlockVideo() {
  // The item is read when the reward runs, not when the button is pressed, so it is the one last
  // passed to ConvertShopItem.
  if (shopItem) shopItem->WatchVideo();
}

void ShopController::ButtonCashVideo() {
  PlayClick();
  if (ManagerData::RemoveAds() != 0) {
    DoRewardCash();
  } else {
    ShowReward([this] { DoRewardCash(); }, CashButtonVideo, kCash);
  }
}

void ShopController::DoRewardCash() {
  CashEffect::Pay(StartPos, parentCash, CashSource::ShopVideo, kCashForVideo, totalCash);
  // Pay books the cash before it returns, so this check already sees the new total and can enable
  // the cash unlock while the pictures are still flying.
  CheckUnlockButtonInteracteable(currentTab);
}

// ---- the random unlock -------------------------------------------------------------------

void ShopController::ButtonCashUnLockRandom() {
  if (currentTab) StartCoroutine(WaitCashUnLockRandom(currentTab, false));
}

void ShopController::DoCashUnlockRandom() {
  ButtonCashUnLockRandom();
}

void ShopController::ButtonVideoUnlockRandom() {
  PlayClick();
  if (ManagerData::RemoveAds() != 0) {
    DoVideoUnlockRandom();
  } else {
    ShowReward([this] { DoVideoUnlockRandom(); }, UnlockRandomButtonVideo, kPlayer);
  }
}

void ShopController::DoVideoUnlockRandom() {
  if (currentTab) StartCoroutine(WaitCashUnLockRandom(currentTab, true));
}

engine::Routine ShopController::WaitCashUnLockRandom(ShopTab* shopTab, bool isWatchVideo) {
  isOnRandom = true;
  // A reference, not a copy: UnlockCandidate erases the winner from this same list, and the
  // emptiness test after it depends on that. Nothing else may change the list during the waits, as
  // count and v are fixed positions in it.
  std::vector<ShopItem*>& candidates = shopTab->ListCashUnLockRandom;
  if (candidates.empty()) {
    InteractableButton(false);
  } else {
    // Only the cash path pays, and it pays before the draw starts; a draw won by video leaves the
    // wallet alone.
    if (!isWatchVideo) {
      Wallet::Spend(CashPlace::ShopRandomUnlock, shopTab->unlockCashRandomValue);
      RefreshCash();
    }
    // Greyed for the whole draw, so a second press cannot start another coroutine on the same
    // list.
    InteractableButton(false);
    int v = 0;
    // A single candidate needs its own branch, because the redraw below looks for a different
    // index and would never end with just one.
    if (candidates.size() == 1) {
      ItemsAnim(candidates[0]->transform());
      co_await engine::WaitForSeconds(kPopWait);
      candidates[0]->Select();
    } else {
      const int count = static_cast<int>(candidates.size());
      double elapsed = 0, step = 0;
      // The draw slows down as it goes: with a growth of 0.1 the waits are 0.1, 0.2, 0.3 s, each
      // followed by the pop wait. Time is tested only between rounds, so the last round may run
      // past timeRandom.
      while (elapsed < timeRandom) {
        step += kRandomStepGrowth;
        co_await engine::WaitForSeconds(step);
        int n = v;
        // Redraws until the index changes, so the highlight moves each round. As v starts at 0,
        // the first stop is never item 0, and with two candidates the highlight simply alternates
        // 1, 0, 1.
        while (n == v)
          n = random().Range(0, count);
        v = n;
        ItemsAnim(candidates[v]->transform());
        co_await engine::WaitForSeconds(kPopWait);
        if (shopTab->shopItem) shopTab->shopItem->countPress = 0;
        candidates[v]->Select();
        elapsed += step + kPopWait;
      }
    }
    // The item highlighted last is the winner; no separate draw decides it.
    UnlockCandidate(*shopTab, *candidates[v]);
    if (candidates.empty()) {
      ActiveButtons(false, false, false, false);
    } else {
      InteractableButton(true);
      CheckUnlockButtonInteracteable(shopTab);
    }
  }
  // Tests the count of unlocked skins, not the candidate list, since the list can be empty while
  // the tab still has locked skins. The cash video button is painted again because it was greyed
  // for the draw.
  if (shopTab->countItemsUnlocked >= shopTab->AmountItems) {
    SetCashButtonVideoPosition(true);
    Paint(CashButtonVideo, true, spCashButtonVideo, spButtonGrey);
    ActiveButtons(false, false, true, false);
  }
  // Released last, after the buttons are settled, so closing and tab changes are accepted only
  // once the draw is complete.
  isOnRandom = false;
}

void ShopController::UnlockCandidate(ShopTab& shopTab, ShopItem& item) {
  item.isUnlocked = true;
  item.SetUnlocked();
  currentId = item.id;
  // Stored as the current skin, so CloseShopPanel spawns the new one instead of returning to the
  // old.
  ManagerData::CurrentPlayer(item.id);
  ManagerData::SetPlayerType(shopTab.typePlayer);
  ++shopTab.countItemsUnlocked;
  // This count covers all tabs and the skins taken on the level-complete panel, unlike the tab's
  // own counter above.
  ManagerData::CountUnlocked(ManagerData::CountUnlocked() + 1);
  SpawnSkin(item.id, shopTab.typePlayer);
  ManagerData::SetPlayerStatus(shopTab.typePlayer, item.id, PlayerPrefsManager::Status::Unlocked,
                               item.id);
  if (auto* analytics = AnalyticsController::instance) {
    analytics->SkinUnlock(AnalyticsController::UnlockType::unlock_random, shopTab.typePlayer,
                          item.id);
  }
  PlayUnlock();
  auto& candidates = shopTab.ListCashUnLockRandom;
  // Removes by address and keeps the order of the rest. Only the pointer leaves the list; the item
  // itself stays in the tab.
  candidates.erase(std::remove(candidates.begin(), candidates.end(), &item), candidates.end());
}

}  // namespace game
