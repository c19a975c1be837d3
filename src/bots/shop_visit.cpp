/*
 * Runs a shop visit as a state machine stepped once per frame. A tap spans several frames:
 * TapButton presses, and Step does nothing but count towards the release until the finger is up.
 * Only then does it look for a new scene and, once the wait is over, act on the current phase. A
 * tap that finds no button ends the visit or sends it to closing. Pauses use unscaled time, so the
 * time scale does not stretch them.
 */
#include "bots/shop_visit.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/rewards/shop_controller.hpp"
#include "game/rewards/shop_tab.hpp"
#include "game/state/manager_data.hpp"

namespace bots {
namespace {

engine::GameObject* FindShown(const engine::Engine& engine, const std::string& name) {
  engine::GameObject* o = engine.Find(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool ShopOpen() {
  game::ShopController* shop = game::ShopController::instance;
  return shop && shop->ShopPanel && shop->ShopPanel->activeInHierarchy();
}

// The first tab, left to right, with a locked cell and a price the cash covers.
game::ShopTab* AffordableTab(const game::ShopController& shop) {
  if (!shop.ShopPanel) return nullptr;
  for (game::ShopTab* tab : shop.ShopPanel->GetComponentsInChildren<game::ShopTab>()) {
    if (!tab->ListCashUnLockRandom.empty() &&
        tab->unlockCashRandomValue <= game::ManagerData::TotalCash()) {
      return tab;
    }
  }
  return nullptr;
}

}  // namespace

double ShopVisit::Now() const {
  return engine_.time().unscaledTime;
}

void ShopVisit::Step() {
  if (held_ >= 0) {
    Release();
    return;
  }
  NewScene();
  if (!busy() || Now() < waitUntil_) return;
  switch (phase_) {
    case Phase::Approaching:
      if (!TapButton("ButtonShop")) {
        phase_ = Phase::Done;
        break;
      }
      openedAt_ = Now();
      phase_ = Phase::Opening;
      break;
    case Phase::Opening:
      if (ShopOpen()) {
        Wait(kLookSeconds, Phase::Looking);
      } else if (Now() - openedAt_ > kOpenTimeout) {
        phase_ = Phase::Done;
      }
      break;
    case Phase::Looking:
    case Phase::Switching:
      Decide();
      break;
    case Phase::Buying:
      // A shop that has gone counts as finished, so the visit cannot hang here.
      if (!game::ShopController::instance || !game::ShopController::instance->isOnRandom) {
        Wait(kPause, Phase::Closing);
      }
      break;
    case Phase::Closing:
      // A successful tap leaves the phase at Closing. The next pass ends the visit if the shop has
      // closed, or taps again if it is still open.
      if (!ShopOpen() || !TapButton("ButtonCloseShop")) phase_ = Phase::Done;
      break;
    default:
      break;
  }
}

// Each match scene: a visit or not.
void ShopVisit::NewScene() {
  engine::GameObject* button = FindShown(engine_, "ButtonShop");
  // The button's ref identifies the scene, so each scene gets one draw. It is stored only after
  // the checks below pass; until then, later frames look again. A new button also replaces a visit
  // still under way.
  if (!button || button->ref() == scene_) return;
  game::GamePlayController* controller = game::GamePlayController::instance;
  if (!controller || controller->isStart) return;
  scene_ = button->ref();
  if (random_.value() < kVisitChance) {
    Wait(kPause, Phase::Approaching);
  } else {
    phase_ = Phase::Done;
  }
}

// Serves both Looking and Switching: after a switch it picks the tab again and, if that is now the
// current one, goes on to buy.
void ShopVisit::Decide() {
  game::ShopController* shop = game::ShopController::instance;
  if (!shop || !ShopOpen()) {
    phase_ = Phase::Done;
    return;
  }
  game::ShopTab* tab = AffordableTab(*shop);
  if (!tab) {
    Wait(kPause, Phase::Closing);
    return;
  }
  if (tab != shop->currentTab) {
    // One switch only: a tab press that does not take is not tried again.
    if (phase_ == Phase::Switching || !TapButton(tab->gameObject().name())) {
      Wait(kPause, Phase::Closing);
      return;
    }
    Wait(kLookSeconds, Phase::Switching);
    return;
  }
  if (TapButton("UnlockCashRandomButton")) {
    // The pause puts the first look at isOnRandom at least 0.3 s after the press.
    Wait(kPause, Phase::Buying);
  } else {
    Wait(kPause, Phase::Closing);
  }
}

bool ShopVisit::TapButton(const std::string& name) {
  engine::GameObject* o = FindShown(engine_, name);
  auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
  auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  engine::Input* input = engine::Input::Of(engine_);
  if (!button || !rect || !input || !button->IsInteractable()) return false;
  at_ = rect->worldRect().center();
  input->PushPointer(engine::PointerEvent::Phase::Down, at_);
  // From here on Step goes to Release before anything else, so two taps cannot overlap.
  held_ = 0;
  return true;
}

void ShopVisit::Release() {
  // The press sets held_ to 0, so with kHoldFrames at 3 the first two calls return here and the
  // third lifts the finger.
  if (++held_ < kHoldFrames) return;
  if (engine::Input* input = engine::Input::Of(engine_)) {
    input->PushPointer(engine::PointerEvent::Phase::Up, at_);
  }
  held_ = -1;
}

void ShopVisit::Wait(double seconds, Phase next) {
  waitUntil_ = Now() + seconds;
  phase_ = next;
}

}  // namespace bots
