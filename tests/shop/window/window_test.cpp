// The shop in a real window (run under xvfb-run): the Rare tab with owned, locked and
// awaiting cells while the character previews an awaiting skin, and the Epic tab with a
// newly chosen skin on. Saves shop_button_main.png (the shop button on the main screen),
// shop_rare_preview.png and shop_epic.png.
#include <string>

#include "game/rewards/shop_controller.hpp"
#include "game/state/manager_data.hpp"
#include "support/gl_window_session.hpp"

namespace {

using TypePlayer = game::PlayerPrefsManager::TypePlayer;
using Status = game::PlayerPrefsManager::Status;

class ShopWindow : public test_support::GlWindowSession {
 protected:
  void SetUp() override {
    GlWindowSession::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app::RunOptions options;
    options.seed = 12;
    options.level = 2;
    options.tapAt = -1;
    StartSession(options);
  }
  void Shot(const std::string& name) { GlWindowSession::Shot(name, "SHOP_SHOT_DIR"); }
};

TEST_F(ShopWindow, TwoTabsWithOwnedLockedAndAwaitingCellsAndThePreview) {
  Run(1.5);
  ASSERT_TRUE(Lookup("ButtonShop") && Lookup("ButtonShop")->activeInHierarchy());
  using game::ManagerData;
  ManagerData::RemoveAds(1);
  ManagerData::TotalCash(1350);
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 3, Status::Unlocked, 3);
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 5, Status::NewItem, 5);
  ManagerData::SetPlayerStatus(TypePlayer::Epic, 2, Status::Unlocked, 2);
  ManagerData::SetPlayerStatus(TypePlayer::Epic, 4, Status::Unlocked, 4);
  ManagerData::SetPlayerStatus(TypePlayer::Epic, 6, Status::NewItem, 6);
  Shot("shop_button_main.png");
  Tap("ButtonShop");
  Run(1.0);
  ASSERT_TRUE(game::ShopController::instance);
  Tap("CellRare5");
  Run(0.8);
  Shot("shop_rare_preview.png");
  Tap("TabEpic");
  Run(0.8);
  Tap("CellEpic4");
  Run(0.8);
  Shot("shop_epic.png");
}

}  // namespace
