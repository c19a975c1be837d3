/*
 * Holds the two steps shared by the level-complete choices: a reward gated by an ad, and the
 * request to load the main menu.
 */
#include "game/rewards/next_level.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "game/ads/admob_controller.hpp"
#include "game/shared/scene_names.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

constexpr const char* kPlacement = "LevelCompletePanel";
constexpr const char* kRewardType = "Cash";

}  // namespace

void RewardAfterAd(std::function<void()> reward, engine::ui::RectTransform* popupParent) {
  // Any stored value other than 0 counts as ads removed; the reward then runs inside this call,
  // before it returns.
  if (ManagerData::RemoveAds() != 0) {
    reward();
    return;
  }
  if (AdmobController* ads = AdmobController::instance) {
    ads->ShowRewardAd(std::move(reward), popupParent, kPlacement, kRewardType);
  }
}

void LoadNextLevel(engine::Engine& engine) {
  engine::Trace::Emit("replay");
  engine.scenes().LoadSceneAsync(kMainMenuScene);
}

}  // namespace game
