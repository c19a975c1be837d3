/*
 * Decides when to ask for a rating, animates the panel and handles its buttons. Start runs
 * CheckRate, which keeps its progress in ManagerData so that counting goes on between scenes;
 * RateApplication stores the chosen stars in rateValue, and RateInApp submits them and opens the
 * store.
 */
#include "game/services/rate_controller.hpp"

#include "engine/core/app_identity.hpp"
#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"
#include "engine/render/url.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/attention_pulse.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

void PlayClick() {
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
}

void SetScale(engine::GameObject& object, float scale) {
  object.transform().SetLocalScale({scale, scale, scale});
}

}  // namespace

void RateController::Awake() {
  SetInstance(this);
}

void RateController::Start() {
  CheckRate();
}

std::string RateController::StoreAddress() {
  return std::string(kStorePrefix) + std::string(engine::kAppIdentifier);
}

void RateController::CheckRate() {
  if (ManagerData::CheckRated() != 0) return;
  // CanRate separates the first showing from the repeats. With an interval of 3, two checks only
  // store 1 and 2; the third resets the count to 0 and opens the panel.
  if (ManagerData::CanRate() != 0) {
    int count = ManagerData::CountGapLevelRate() + 1;
    ManagerData::CountGapLevelRate(count);
    if (ManagerData::levelIntervalRate() != static_cast<float>(count)) return;
    ManagerData::CountGapLevelRate(0);
  } else {
    // The level must match exactly: with a start level of 5, a check at level 4 or 6 opens
    // nothing.
    if (ManagerData::LevelStartShowRate() != static_cast<float>(ManagerData::Level())) return;
    ManagerData::CanRate(1);
  }
  OpenRatePanel();
}

void RateController::ShowPanel(bool shown) {
  if (!RatePanel) return;
  RatePanel->SetActive(shown);
  engine::Trace::Emit("panel",
                      engine::json::Value::Object({{"name", RatePanel->name()}, {"shown", shown}}));
}

void RateController::OpenRatePanel() {
  if (auto* analytics = AnalyticsController::instance) analytics->RateShow(kPosition);
  // Scaled down before the panel is shown, so that it does not appear at its former size first. It
  // then grows from 0.7 to 1.07 and settles at 1.
  if (Content) SetScale(*Content, kOpenFrom);
  ShowPanel(true);
  if (!Content) return;
  engine::Transform* content = &Content->transform();
  engine::tween::Scale(*content, kOpenOvershoot, kOpenSeconds).OnComplete([content] {
    engine::tween::Scale(*content, 1.0f, kSettleSeconds);
  });
}

void RateController::CloseRatePanel() {
  PlayClick();
  if (auto* analytics = AnalyticsController::instance) analytics->RateNotNow();
  if (!Content) {
    ShowPanel(false);
    return;
  }
  // The panel is hidden only when the shrink completes; hiding it at once would cut the animation
  // off.
  engine::tween::Scale(Content->transform(), 0.0f, kCloseSeconds).OnComplete([this] {
    ShowPanel(false);
  });
}

void RateController::RateApplication(int rate) {
  PlayClick();
  for (size_t k = 0; k < starButton.size(); ++k) {
    if (!starButton[k]) continue;
    // Stars count from 0 here, so a rating of 3 lights indexes 0, 1 and 2 and clears the others.
    bool chosen = static_cast<int>(k) < rate;
    for (engine::Transform* child : starButton[k]->transform().children())
      child->gameObject().SetActive(chosen);
  }
  if (btnRate) btnRate->interactable = true;
  rateValue = rate;
  if (rate == 5) {
    if (animRate) animRate->SetEnabled(false);
    // Five stars ends the pulse, and the button returns to full size from whatever scale it had. A
    // lower rating turns the pulse on again.
    if (btnRateAnim) SetScale(btnRateAnim->gameObject(), 1);
  } else if (animRate) {
    animRate->SetEnabled(true);
  }
}

void RateController::RateInApp() {
  // Recorded first; from here on CheckRate returns at once.
  ManagerData::CheckRated(1);
  if (auto* analytics = AnalyticsController::instance) analytics->RateSubmit(rateValue);
  // Stops an open or close animation still running, since the panel is hidden here without one.
  if (Content) engine::tween::KillAll(*Content);
  ShowPanel(false);
  // Fire and forget: the rating counts whether or not the store opens.
  engine::OpenURL(engine(), StoreAddress());
}

}  // namespace game
