/*
 * Stores the follow-up and its position on the controller before ShowInterstitialAd, because that
 * call may run the follow-up at once when no ad shows.
 */
#include "game/ads/interstitial.hpp"

#include "game/ads/admob_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {

void ShowInterstitialThen(const std::string& position, std::function<void()> then) {
  AdmobController* ads = AdmobController::instance;
  if (ManagerData::RemoveAds() != 0 || !ads) {
    if (then) then();
    return;
  }
  ads->actionInter = std::move(then);
  ads->adInterPosition = position;
  ads->ShowInterstitialAd();
}

}  // namespace game
